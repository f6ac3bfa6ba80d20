#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct st_mysql;
class QSqlDriver;
class QSqlQuery;
class QSqlResult;
class TDataSC;

// What one statement brought back: its rows, read whole, or its error.
struct StatementOutcome
{
    QStringList fields;
    QList<QMetaType> types;
    QList<QList<QVariant>> rows;
    bool hasRows = false; // a query (even with no rows), not a change
    qulonglong rowsAffected = 0;
    QVariant lastInsertId;
    QSqlError error;      // valid when it failed
    bool cancelled = false; // the user ended the wait

    bool failed() const { return error.isValid() || cancelled; }
    // The rows as a query of Qt's, for the code that reads results that way (grids, records).
    QSqlQuery toQuery(const QSqlDriver *driver) &&;
};

// Runs the program's statements on the client library's own handle of the data module's
// connection, each in one round trip: the text is prepared and executed together
// (mariadb_stmt_execute_direct), the values bound as parameters, never written into the text.
//
// Where the program has windows, the statement runs on a worker thread while the window's
// thread waits through the installed Waiter, which keeps the windows painted, shows progress
// with "Отмена" when the wait is longer than a moment and can end it: the server is asked to stop
// the statement (KILL QUERY over a second connection) and, when it does not answer at once, the
// connection is cut, so the server rolls back what the statement's transaction did. Without a
// waiter (benchmarks, the load driver, core tests) the statement runs on the caller's thread.
class StatementRunner
{
public:
    // A wait in progress, as the waiter sees it.
    class Pending
    {
    public:
        virtual ~Pending() = default;
        virtual bool isDone() const = 0;
        // Called (from any thread) once the statement has returned.
        virtual void setDoneCallback(std::function<void()> done) = 0;
        // Ends the wait as soon as it can (within a second): asks the server to stop the
        // statement, then cuts the connection if it has not returned.
        virtual void cancel() = 0;
        // Cuts the connection now (the second step of cancel()).
        virtual void cutConnection() = 0;
        virtual const QString &what() const = 0;
    };

    class Waiter
    {
    public:
        virtual ~Waiter() = default;
        // Returns when pending.isDone(); the statement's result is read after that.
        virtual void wait(Pending &pending) = 0;
    };

    // The program's waiter (the windows' progress dialog); nullptr runs statements inline.
    static void setWaiter(Waiter *waiter);
    static Waiter *waiter();

    // One statement: the text with "?" where the values go, in order.
    static StatementOutcome run(TDataSC &dataModule, const QString &statementName, const QByteArray &text,
                                const QVariantList &values);
    // A statement without values as plain text (a transaction's START TRANSACTION, COMMIT,
    // ROLLBACK), on the worker like every statement of the windows.
    static StatementOutcome runCommand(TDataSC &dataModule, const QString &what, const QByteArray &text);
    // Several statements in one batch, one round trip. `texts` have "?" where the values go and
    // `values` all their values in order. Without values the texts go as one multi-statement.
    // With values, queries and changes (SELECT, WITH, INSERT, UPDATE, DELETE, REPLACE, SET, DO) go as one
    // compound statement, prepared and executed together with the values bound; any other text
    // makes the batch take two round trips: one prepared statement binds the values into user
    // variables, then `variableTexts` (the same texts with "@kv0", "@kv1", ... for the values)
    // go as one multi-statement. A statement that fails stops the batch: it and those after it
    // report the error.
    static QList<StatementOutcome> runBatch(TDataSC &dataModule, const QString &what, const QList<QByteArray> &texts,
                                            const QList<QByteArray> &variableTexts, const QVariantList &values);
    // The text with its ":name" placeholders (outside quotes) replaced by "?", or by "@kv<n>"
    // when `variable` is given (n counting on from *variable); `order` gets the name of each,
    // in the order they appear (a name used twice appears twice).
    static QByteArray positional(const QString &text, QStringList *order, int *variable = nullptr);

    // Runs one statement on the calling thread, on the given handle: prepared, with the values
    // bound (one round trip), or, with `prepared` false, as plain text without values.
    static StatementOutcome runHere(st_mysql *mysql, const QByteArray &text, const QVariantList &values, bool prepared);
    // A result for the program's driver (ClientDriver): runs the text, or the prepared text with
    // its values bound, on the driver's handle on the calling thread.
    static QSqlResult *newResult(const QSqlDriver *driver);

    // The client library's handle of the data module's open connection; nullptr when closed.
    static st_mysql *clientHandle(const TDataSC &dataModule);

    // Seconds the client library waits for an answer of the server before it gives up on the
    // connection (the user can end a wait before that with "Отмена").
    static constexpr int readTimeoutSeconds = 30;
};
