/*
 * Runs SQL on the client handle that lies beneath Qt's MySQL driver instead of through Qt's own
 * execution. A single statement goes over the binary protocol, its values prebound and sent with
 * the text in one round trip. A batch goes either as one BEGIN NOT ATOMIC block or as a
 * multi-statement text, its values first stored in @kv user variables. Every result is read whole
 * into a StatementOutcome, which RowsResult presents to Qt as a QSqlResult. When a Waiter is set,
 * runOnConnection hands the work to one worker thread and waits; the job can be stopped with KILL
 * QUERY over a second connection, or cut by shutting its socket.
 */
#include "StatementRunner.h"

#include "AUnitDataSC.h"

#include <QDate>
#include <QEventLoop>
#include <QTimer>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <mysql.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/socket.h>

namespace {

// Null until setWaiter is called; while it is null, runOnConnection runs the work inline on the
// calling thread.
StatementRunner::Waiter *s_waiter = nullptr;

// ---- values in, values out -------------------------------------------------------------------

// A value the driver of Qt would have sent as NULL: no value, or a null text, date or time.
bool isNullValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The type checks make only a null value become NULL; an empty but non-null text, date or byte
    // array is a value.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QByteArray:
        return value.toByteArray().isNull();
    case QMetaType::QDate:
        return value.toDate().isNull();
    case QMetaType::QTime:
        return value.toTime().isNull();
    case QMetaType::QDateTime:
        return value.toDateTime().isNull();
    default:
        return false;
    }
}

// The storage a MYSQL_BIND points into; only the member matching the bound type is used. The
// vectors of BoundValues are sized before any bind is made, so these addresses stay put until the
// statement runs.
struct Parameter
{
    QByteArray bytes;
    long long integer = 0;
    double real = 0;
    MYSQL_TIME time{};
    unsigned long length = 0;
    my_bool null = 0;
};

// Fills one bind from one value as NULL, a 64-bit integer, a double, a date/time, a blob or UTF-8
// text. A QString, a QChar and every unlisted type take the text branch through toString().
void bindValue(const QVariant &value, Parameter &p, MYSQL_BIND &bind)
{
    std::memset(&bind, 0, sizeof bind);
    if (isNullValue(value)) {
        bind.buffer_type = MYSQL_TYPE_NULL;
        p.null = 1;
        bind.is_null = &p.null;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Bool and every signed type widen to 64 bits, so true is sent as 1.
        p.integer = value.toLongLong();
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &p.integer;
        return;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // The unsigned bits are kept in the signed field, and is_unsigned tells the library to
        // read them back as unsigned, so 2^64-1 is not sent as -1.
        p.integer = static_cast<long long>(value.toULongLong());
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.is_unsigned = 1;
        bind.buffer = &p.integer;
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        p.real = value.toDouble();
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &p.real;
        return;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: {
        // Only a QDateTime fills `at`. A QDate sets only the date fields and a QTime only the time
        // fields; the others stay zero from p.time's zero initialization. Example: QTime(8, 30, 0,
        // 250) gives 08:30:00 with a second_part of 250000 microseconds.
        const QDateTime at = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : at.date();
        const QTime time = value.typeId() == QMetaType::QTime ? value.toTime() : at.time();
        if (value.typeId() != QMetaType::QTime) {
            p.time.year = unsigned(date.year());
            p.time.month = unsigned(date.month());
            p.time.day = unsigned(date.day());
        }
        if (value.typeId() != QMetaType::QDate) {
            p.time.hour = unsigned(time.hour());
            p.time.minute = unsigned(time.minute());
            p.time.second = unsigned(time.second());
            p.time.second_part = static_cast<unsigned long>(time.msec()) * 1000;
        }
        bind.buffer_type = value.typeId() == QMetaType::QDate ? MYSQL_TYPE_DATE
            : value.typeId() == QMetaType::QTime           ? MYSQL_TYPE_TIME
                                                           : MYSQL_TYPE_DATETIME;
        p.time.time_type = value.typeId() == QMetaType::QDate ? MYSQL_TIMESTAMP_DATE
            : value.typeId() == QMetaType::QTime               ? MYSQL_TIMESTAMP_TIME
                                                               : MYSQL_TIMESTAMP_DATETIME;
        bind.buffer = &p.time;
        return;
    }
    case QMetaType::QByteArray:
        p.bytes = value.toByteArray();
        bind.buffer_type = MYSQL_TYPE_BLOB;
        break;
    default:
        p.bytes = value.toString().toUtf8();
        bind.buffer_type = MYSQL_TYPE_STRING;
        break;
    }
    // Blob and text share this tail: buffer_length and *length both equal the byte count, so an
    // empty value is sent as zero bytes, not as NULL.
    p.length = static_cast<unsigned long>(p.bytes.size());
    bind.buffer = p.bytes.data();
    bind.buffer_length = p.length;
    bind.length = &p.length;
}

// The values of a statement sent together with its text; they must live until it has run.
struct BoundValues
{
    std::vector<Parameter> parameters;
    std::vector<MYSQL_BIND> binds;
};

// Binds the values so that the library sends them with the text in one go (it must know them
// before it sends both); false when it refuses them, the statement's error saying why.
bool prebind(MYSQL_STMT *stmt, const QVariantList &values, BoundValues &bound)
{
    bound.parameters.resize(size_t(values.size()));
    bound.binds.resize(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        bindValue(values[i], bound.parameters[size_t(i)], bound.binds[size_t(i)]);
    unsigned int count = unsigned(values.size());
    return count == 0
        || (!mysql_stmt_attr_set(stmt, STMT_ATTR_PREBIND_PARAMS, &count) && !mysql_stmt_bind_param(stmt, bound.binds.data()));
}

// Only text and blob types can count as binary, and the field's character set number decides it;
// numeric and date columns never do.
bool isBinary(const MYSQL_FIELD &field)
{
    switch (field.type) {
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_GEOMETRY:
        return field.charsetnr == 63;
    default:
        return false;
    }
}

// The type Qt's driver gives a column of the server's type.
QMetaType columnType(const MYSQL_FIELD &field)
{
    const bool isUnsigned = field.flags & UNSIGNED_FLAG;
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return QMetaType(QMetaType::Int);
    case MYSQL_TYPE_LONG:
        return QMetaType(isUnsigned ? QMetaType::UInt : QMetaType::Int);
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_BIT:
        return QMetaType(isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong);
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return QMetaType(QMetaType::Double);
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return QMetaType(QMetaType::QDate);
    case MYSQL_TYPE_TIME:
        return QMetaType(QMetaType::QTime);
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return QMetaType(QMetaType::QDateTime);
    default:
        return QMetaType(isBinary(field) ? QMetaType::QByteArray : QMetaType::QString);
    }
}

// A value the library wrote as text (every column is fetched as text), in the column's type.
QVariant columnValue(const MYSQL_FIELD &field, const QMetaType &type, const char *data, unsigned long length)
{
    // fromRawData wraps the bytes without copying, so `text` is valid only while `data` is; the
    // byte-array and string branches build their own copies.
    const QByteArray text = QByteArray::fromRawData(data, qsizetype(length));
    switch (type.id()) {
    case QMetaType::Int:
        return text.toInt();
    case QMetaType::UInt:
        return text.toUInt();
    case QMetaType::LongLong:
        return field.type == MYSQL_TYPE_BIT ? QVariant() : QVariant(text.toLongLong());
    case QMetaType::ULongLong:
        if (field.type == MYSQL_TYPE_BIT) {
            qulonglong bits = 0;
            // A BIT column arrives as raw bytes, most significant first, and is folded into one
            // integer; e.g. the bytes 0x01 0x02 give 258.
            for (const char byte : text)
                bits = (bits << 8) | quint8(byte);
            return bits;
        }
        return text.toULongLong();
    case QMetaType::Double:
        return text.toDouble();
    case QMetaType::QDate:
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
    case QMetaType::QDateTime: {
        QString at = QString::fromLatin1(text);
        // The server writes 'YYYY-MM-DD hh:mm:ss[.ffffff]'; turning the space into 'T' lets the
        // ISO parser accept it.
        at.replace(QLatin1Char(' '), QLatin1Char('T'));
        return QDateTime::fromString(at, Qt::ISODateWithMs);
    }
    case QMetaType::QByteArray:
        return QByteArray(data, qsizetype(length));
    default:
        return QString::fromUtf8(data, qsizetype(length));
    }
}

// Every error built here is typed StatementError, with the numeric code as its native code,
// whatever caused it.
QSqlError clientError(const char *driverText, unsigned int code, const char *message)
{
    return QSqlError(QString::fromLatin1(driverText), QString::fromUtf8(message), QSqlError::StatementError,
                     QString::number(code));
}

QSqlError statementError(MYSQL_STMT *stmt, const char *driverText)
{
    return clientError(driverText, mysql_stmt_errno(stmt), mysql_stmt_error(stmt));
}

// Reads the statement's current result set whole into `out` (every column fetched as text).
bool readStatementRows(MYSQL_STMT *stmt, StatementOutcome &out)
{
    const unsigned int columns = mysql_stmt_field_count(stmt);
    out.hasRows = true;
    if (mysql_stmt_store_result(stmt)) {
        out.error = statementError(stmt, "Unable to store statement results");
        return false;
    }
    MYSQL_RES *meta = mysql_stmt_result_metadata(stmt);
    if (!meta) {
        out.error = statementError(stmt, "Unable to store statement results");
        return false;
    }
    const auto freeMeta = qScopeGuard([meta] { mysql_free_result(meta); });
    const MYSQL_FIELD *fields = mysql_fetch_fields(meta);

    std::vector<QByteArray> buffers(columns);
    std::vector<unsigned long> lengths(columns, 0);
    std::vector<my_bool> nulls(columns, 0);
    std::vector<my_bool> truncated(columns, 0);
    std::vector<MYSQL_BIND> results(columns);
    for (unsigned int c = 0; c < columns; ++c) {
        out.fields << QString::fromUtf8(fields[c].name);
        out.types << columnType(fields[c]);
        // Every column as text: numbers and dates need little room; a longer value is read again.
        buffers[c].resize(qsizetype(std::max<unsigned long>(64, fields[c].max_length + 1)));
        std::memset(&results[c], 0, sizeof(MYSQL_BIND));
        results[c].buffer_type = MYSQL_TYPE_STRING;
        results[c].buffer = buffers[c].data();
        results[c].buffer_length = static_cast<unsigned long>(buffers[c].size());
        results[c].length = &lengths[c];
        results[c].is_null = &nulls[c];
        results[c].error = &truncated[c];
    }
    if (mysql_stmt_bind_result(stmt, results.data())) {
        out.error = statementError(stmt, "Unable to bind outvalues");
        return false;
    }
    out.rows.reserve(qsizetype(mysql_stmt_num_rows(stmt)));
    for (;;) {
        const int fetched = mysql_stmt_fetch(stmt);
        if (fetched == MYSQL_NO_DATA)
            break;
        // Only 1 is an error. MYSQL_DATA_TRUNCATED, returned when a column overflowed its buffer,
        // falls through to the re-read below.
        if (fetched == 1) {
            out.error = statementError(stmt, "Unable to fetch data");
            return false;
        }
        QList<QVariant> &row = out.rows.emplace_back();
        row.reserve(columns);
        for (unsigned int c = 0; c < columns; ++c) {
            if (nulls[c]) {
                // A NULL becomes a null QVariant of the column's type, so isNull() is true and the
                // type is still known.
                row << QVariant(out.types[qsizetype(c)]);
                continue;
            }
            // The fetch reports the full length even when the buffer was too small. Example: with
            // a 64-byte buffer and a 200-byte value, lengths[c] is 200, and the column is fetched
            // again into 201 bytes.
            if (lengths[c] > results[c].buffer_length) {
                QByteArray whole(qsizetype(lengths[c]) + 1, '\0');
                MYSQL_BIND again{};
                again.buffer_type = MYSQL_TYPE_STRING;
                again.buffer = whole.data();
                again.buffer_length = static_cast<unsigned long>(whole.size());
                unsigned long length = 0;
                again.length = &length;
                mysql_stmt_fetch_column(stmt, &again, c, 0);
                row << columnValue(fields[c], out.types[qsizetype(c)], whole.constData(), length);
                continue;
            }
            row << columnValue(fields[c], out.types[qsizetype(c)], buffers[c].constData(), lengths[c]);
        }
    }
    return true;
}

// Prepares and executes the text with the values in one round trip and reads its rows whole.
StatementOutcome execute(MYSQL *mysql, const QByteArray &text, const QVariantList &values)
{
    StatementOutcome out;
    MYSQL_STMT *stmt = mysql_stmt_init(mysql);
    if (!stmt) {
        out.error = clientError("Unable to prepare statement", mysql_errno(mysql), mysql_error(mysql));
        return out;
    }
    const auto closeStatement = qScopeGuard([stmt] { mysql_stmt_close(stmt); });

    BoundValues bound;
    if (!prebind(stmt, values, bound)) {
        out.error = statementError(stmt, "Unable to bind value");
        return out;
    }
    my_bool maxLength = 1;
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &maxLength);
    if (mariadb_stmt_execute_direct(stmt, text.constData(), size_t(text.size()))) {
        // The server refuses a text it cannot parse or resolve before it runs anything.
        static constexpr unsigned int prepareErrors[] = {1052, 1054, 1060, 1064, 1109, 1146, 1222, 1248, 1305, 1630};
        const unsigned int code = mysql_stmt_errno(stmt);
        // These codes label the error as a failed prepare; any other code is reported as a failed
        // execution.
        const bool atPrepare = std::find(std::begin(prepareErrors), std::end(prepareErrors), code) != std::end(prepareErrors);
        out.error = statementError(stmt, atPrepare ? "Unable to prepare statement" : "Unable to execute statement");
        return out;
    }
    const unsigned int columns = mysql_stmt_field_count(stmt);
    if (columns == 0) {
        out.rowsAffected = mysql_stmt_affected_rows(stmt);
        out.lastInsertId = QVariant(qulonglong(mysql_stmt_insert_id(stmt)));
        return out;
    }
    readStatementRows(stmt, out);
    return out;
}

// What a text of a batch does, by its first word: a query brings rows, a change does not.
enum class TextKind { Query, Change, Other };

// Skips whitespace, opening parentheses and leading comments, then reads the first word. Example:
// ' (SELECT 1)' is a Query, '-- x\nUPDATE t …' a Change, and 'CALL p()' Other. A comment that
// never ends makes the text Other.
TextKind kindOf(const QByteArray &text)
{
    qsizetype i = 0;
    for (;;) {
        while (i < text.size() && (QChar::isSpace(uchar(text[i])) || text[i] == '('))
            ++i;
        if (text.mid(i, 2) == "--" || (i < text.size() && text[i] == '#')) {
            const qsizetype end = text.indexOf('\n', i);
            if (end < 0)
                return TextKind::Other;
            i = end + 1;
        } else if (text.mid(i, 2) == "/*") {
            const qsizetype end = text.indexOf("*/", i + 2);
            if (end < 0)
                return TextKind::Other;
            i = end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < text.size() && std::isalpha(uchar(text[end])))
        ++end;
    const QByteArray word = text.mid(i, end - i).toUpper();
    if (word == "SELECT" || word == "WITH")
        return TextKind::Query;
    // A SET or DO changes no rows; it is followed by its count (0) all the same, so that every
    // text has a result set of its own and an error is told to the text that made it.
    if (word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" || word == "SET" || word == "DO")
        return TextKind::Change;
    return TextKind::Other;
}

// Several statements with values in one round trip: their texts in one compound statement
// (BEGIN NOT ATOMIC ... END), prepared and executed together with every value bound, as a single
// statement is. Each query brings its result set; after each change a result set of its own
// tells the rows it changed, so the n-th result set belongs to the n-th text. A statement that
// fails ends the block there. Only for texts whose kind is known (queries and changes).
QList<StatementOutcome> executeCompound(MYSQL *mysql, const QList<QByteArray> &texts, const QList<TextKind> &kinds,
                                        const QVariantList &values)
{
    QList<StatementOutcome> outs(texts.size());
    // Marks every outcome from `first` on with the error and returns the list, so the outcomes
    // before it keep what they read.
    const auto failFrom = [&outs](qsizetype first, const QSqlError &error) {
        for (qsizetype i = first; i < outs.size(); ++i)
            outs[i].error = error;
        return outs;
    };
    // Example: 'SELECT a FROM t' and 'UPDATE t SET a=?' become BEGIN NOT ATOMIC, the SELECT, ';',
    // the UPDATE, ';', the count SELECT, then END, which yields two result sets for two texts.
    QByteArray block = "BEGIN NOT ATOMIC\n";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QByteArray one = texts[i].trimmed();
        while (one.endsWith(';'))
            one.chop(1);
        // A line of its own before each separator: a text that ends in a comment keeps it closed.
        block += one + "\n;\n";
        if (kinds[i] == TextKind::Change)
            block += "SELECT GREATEST(ROW_COUNT(), 0) AS kv_rows, LAST_INSERT_ID() AS kv_id;\n";
    }
    block += "END";

    MYSQL_STMT *stmt = mysql_stmt_init(mysql);
    if (!stmt)
        return failFrom(0, clientError("Unable to prepare statement", mysql_errno(mysql), mysql_error(mysql)));
    const auto closeStatement = qScopeGuard([stmt] { mysql_stmt_close(stmt); });
    BoundValues bound;
    if (!prebind(stmt, values, bound))
        return failFrom(0, statementError(stmt, "Unable to bind value"));
    my_bool maxLength = 1;
    mysql_stmt_attr_set(stmt, STMT_ATTR_UPDATE_MAX_LENGTH, &maxLength);
    if (mariadb_stmt_execute_direct(stmt, block.constData(), size_t(block.size())))
        return failFrom(0, statementError(stmt, "Unable to execute statement"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            const int next = mysql_stmt_next_result(stmt);
            if (next != 0)
                return failFrom(i, next > 0 ? statementError(stmt, "Unable to execute statement")
                                            : clientError("Unable to execute statement", 2014, "no result"));
        }
        // A change's own result set is its count of rows.
        StatementOutcome &out = outs[i];
        if (kinds[i] == TextKind::Change) {
            StatementOutcome counted;
            // A count row needs exactly two columns and one row; anything else fails this text and
            // every text after it.
            if (mysql_stmt_field_count(stmt) != 2 || !readStatementRows(stmt, counted) || counted.rows.size() != 1)
                return failFrom(i, counted.error.isValid() ? counted.error
                                                           : clientError("Unable to execute statement", 2014, "no row count"));
            out.rowsAffected = counted.rows[0][0].toULongLong();
            // LAST_INSERT_ID() keeps its value from an earlier insert. It is therefore taken only
            // when this text begins with INSERT or REPLACE and changed a row; otherwise the id is
            // 0.
            const QByteArray first = texts[i].trimmed().left(7).toUpper();
            const bool inserts = first.startsWith("INSERT") || first.startsWith("REPLACE");
            out.lastInsertId = QVariant(qulonglong(inserts && out.rowsAffected > 0 ? counted.rows[0][1].toULongLong() : 0));
            continue;
        }
        if (mysql_stmt_field_count(stmt) == 0 || !readStatementRows(stmt, out))
            return failFrom(i, out.error.isValid() ? out.error : clientError("Unable to execute statement", 2014, "no result"));
    }
    // Nothing may be left unread on the connection (the block's own closing answer).
    while (mysql_stmt_more_results(stmt) && mysql_stmt_next_result(stmt) == 0) {
    }
    return outs;
}

// Reads the results of a multi-statement sent with mysql_real_query, one per text.
QList<StatementOutcome> executeBatch(MYSQL *mysql, const QList<QByteArray> &texts, const QVariantList &values)
{
    QList<StatementOutcome> outs(texts.size());
    const auto failFrom = [&outs](qsizetype first, const QSqlError &error) {
        for (qsizetype i = first; i < outs.size(); ++i)
            outs[i].error = error;
        return outs;
    };
    if (!values.isEmpty()) {
        // The values, bound, into user variables. A text takes the collation of the tables
        // (db/schema.sql), as a parameter would, so that comparing it with a column is allowed.
        QByteArray set = "SET ";
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                set += ", ";
            // Example: two values, the first a QString, give 'SET @kv0 = ? COLLATE
            // utf8mb4_unicode_ci, @kv1 = ?'.
            set += "@kv" + QByteArray::number(i) + " = ?";
            const int type = values[i].typeId();
            if (!isNullValue(values[i]) && (type == QMetaType::QString || type == QMetaType::QChar))
                set += " COLLATE utf8mb4_unicode_ci";
        }
        StatementOutcome assigned = execute(mysql, set, values);
        if (assigned.error.isValid())
            return failFrom(0, assigned.error);
    }
    // A line of its own before each separator: a text that ends in a comment keeps it closed.
    QByteArray all;
    for (const QByteArray &text : texts) {
        QByteArray one = text.trimmed();
        while (one.endsWith(';'))
            one.chop(1);
        if (!all.isEmpty())
            all += "\n;\n";
        all += one;
    }
    const auto clientFailure = [mysql](const char *driverText) {
        return clientError(driverText, mysql_errno(mysql), mysql_error(mysql));
    };
    if (mysql_real_query(mysql, all.constData(), static_cast<unsigned long>(all.size())))
        return failFrom(0, clientFailure("Unable to execute statement"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            const int next = mysql_next_result(mysql);
            if (next != 0)
                return failFrom(i, next > 0 ? clientFailure("Unable to execute statement")
                                            : clientError("Unable to execute statement", 2014, "no result"));
        }
        StatementOutcome &out = outs[i];
        MYSQL_RES *result = mysql_store_result(mysql);
        if (!result) {
            // No result set while columns are expected means storing failed; no columns means a
            // change, whose counts are read instead.
            if (mysql_field_count(mysql) != 0) {
                out.error = clientFailure("Unable to store result");
                return failFrom(i, out.error);
            }
            out.rowsAffected = mysql_affected_rows(mysql);
            out.lastInsertId = QVariant(qulonglong(mysql_insert_id(mysql)));
            continue;
        }
        out.hasRows = true;
        const unsigned int columns = mysql_num_fields(result);
        const MYSQL_FIELD *fields = mysql_fetch_fields(result);
        for (unsigned int c = 0; c < columns; ++c) {
            out.fields << QString::fromUtf8(fields[c].name);
            out.types << columnType(fields[c]);
        }
        out.rows.reserve(qsizetype(mysql_num_rows(result)));
        // In the text protocol every value arrives as text, and a null pointer marks NULL.
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            const unsigned long *lengths = mysql_fetch_lengths(result);
            QList<QVariant> &values = out.rows.emplace_back();
            values.reserve(columns);
            for (unsigned int c = 0; c < columns; ++c)
                values << (row[c] ? columnValue(fields[c], out.types[qsizetype(c)], row[c], lengths[c])
                                  : QVariant(out.types[qsizetype(c)]));
        }
        mysql_free_result(result);
    }
    // Nothing may be left unread on the connection.
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0) {
        // Any result sets left over are freed unread.
        if (MYSQL_RES *rest = mysql_store_result(mysql))
            mysql_free_result(rest);
    }
    return outs;
}

// ---- the rows as Qt's query -------------------------------------------------------------------

MYSQL *driverHandle(const QSqlDriver *driver)
{
    // Only a handle whose type name the MySQL driver uses is unwrapped; another driver, or a
    // closed connection, gives null.
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    const QByteArray type = handle.typeName();
    if (!handle.isValid() || (type != "MYSQL*" && type != "st_mysql*"))
        return nullptr;
    // The variant holds the MYSQL* itself, so constData() points at that pointer.
    return *static_cast<MYSQL *const *>(handle.constData());
}

// Rows read whole, as a result of Qt's: either handed over by the runner, or read by the result
// itself when Qt's query runs a text on the program's driver.
class RowsResult : public QSqlResult
{
public:
    explicit RowsResult(const QSqlDriver *driver)
        : QSqlResult(driver)
    {
    }
    RowsResult(const QSqlDriver *driver, StatementOutcome &&outcome)
        : QSqlResult(driver)
    {
        take(std::move(outcome));
    }

protected:
    QVariant data(int column) override
    {
        const int row = at();
        if (row < 0 || row >= m_outcome.rows.size() || column < 0 || column >= m_outcome.rows[row].size())
            return {};
        return m_outcome.rows[row][column];
    }
    bool isNull(int column) override { return data(column).isNull(); }
    // Qt's path for a text run without prepare: the text protocol with no values.
    bool reset(const QString &query) override { return run(query.toUtf8(), {}, false); }
    bool prepare(const QString &query) override
    {
        // Qt has replaced the named placeholders with "?" already (the driver has no named ones).
        m_prepared = query.toUtf8();
        return true;
    }
    // Qt hands the bound values in the order of its "?" marks.
    bool exec() override { return run(m_prepared, boundValues(), true); }
    bool fetch(int row) override
    {
        if (row < 0 || row >= m_outcome.rows.size())
            return false;
        setAt(row);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(int(m_outcome.rows.size()) - 1); }
    int size() override { return m_outcome.hasRows ? int(m_outcome.rows.size()) : -1; }
    int numRowsAffected() override { return m_outcome.hasRows ? int(m_outcome.rows.size()) : int(m_outcome.rowsAffected); }
    QSqlRecord record() const override { return m_record; }
    QVariant lastInsertId() const override { return m_outcome.lastInsertId; }

private:
    void take(StatementOutcome &&outcome)
    {
        m_outcome = std::move(outcome);
        m_record.clear();
        for (qsizetype c = 0; c < m_outcome.fields.size(); ++c)
            m_record.append(QSqlField(m_outcome.fields[c], m_outcome.types[c]));
        setSelect(m_outcome.hasRows);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    // Clears the previous result before running, so a failed run leaves the query inactive and
    // without rows.
    bool run(const QByteArray &text, const QVariantList &values, bool prepared)
    {
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        m_outcome = {};
        m_record.clear();
        MYSQL *mysql = driverHandle(driver());
        if (!mysql) {
            setLastError(QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("not connected"),
                                   QSqlError::ConnectionError, QStringLiteral("2006")));
            return false;
        }
        // Runs directly on the calling thread, never through the worker or the waiter.
        StatementOutcome outcome = StatementRunner::runHere(mysql, text, values, prepared);
        if (outcome.error.isValid()) {
            setLastError(outcome.error);
            return false;
        }
        take(std::move(outcome));
        return true;
    }

    StatementOutcome m_outcome;
    QSqlRecord m_record;
    QByteArray m_prepared;
};

// ---- the worker thread and the wait ------------------------------------------------------------

struct KillTarget
{
    QByteArray host;
    QByteArray user;
    QByteArray password;
    unsigned int port = 0;
    QByteArray caFile;
    bool anyTls = false;
    unsigned long threadId = 0;
};

// Asks the server, over a connection of its own, to stop the statement of a thread.
void killQuery(const KillTarget &target)
{
    // Runs on a detached thread of its own, hence the library's per-thread setup and teardown. The
    // three-second timeouts bound how long a kill attempt lasts, and its outcome is not checked.
    mysql_thread_init();
    MYSQL *mysql = mysql_init(nullptr);
    if (mysql) {
        unsigned int seconds = 3;
        mysql_optionsv(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &seconds);
        mysql_optionsv(mysql, MYSQL_OPT_READ_TIMEOUT, &seconds);
        mysql_optionsv(mysql, MYSQL_OPT_WRITE_TIMEOUT, &seconds);
        if (!target.caFile.isEmpty())
            mysql_optionsv(mysql, MYSQL_OPT_SSL_CA, target.caFile.constData());
        else if (target.anyTls)
            mysql_optionsv(mysql, MYSQL_OPT_SSL_CIPHER, "HIGH:!aNULL:!eNULL:!MD5:!RC4:!3DES");
        if (mysql_real_connect(mysql, target.host.constData(), target.user.constData(), target.password.constData(),
                               nullptr, target.port, nullptr, 0)) {
            // The thread id is the server's number of our own connection, not typed text.
            const QByteArray kill = "KILL QUERY " + QByteArray::number(qulonglong(target.threadId));
            mysql_real_query(mysql, kill.constData(), static_cast<unsigned long>(kill.size()));
        }
        mysql_close(mysql);
    }
    mysql_thread_end();
}

// One unit of work for the worker, seen by the waiter through Pending. m_mutex guards m_done and
// m_callback, so a callback set before the work ends is run by the worker right after it, and one
// set afterwards is run at once by the setter.
class Job : public StatementRunner::Pending
{
public:
    Job(QString what, std::function<void()> work, KillTarget target, int socket)
        : m_what(std::move(what)), m_work(std::move(work)), m_target(std::move(target)), m_socket(socket)
    {
    }

    void runOnWorker()
    {
        m_work();
        std::function<void()> done;
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
            done = std::move(m_callback);
        }
        // Called outside the lock, so the callback runs on the worker thread and may take locks of
        // its own.
        if (done)
            done();
    }

    bool isDone() const override
    {
        std::lock_guard lock(m_mutex);
        return m_done;
    }
    void setDoneCallback(std::function<void()> done) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_done) {
                m_callback = std::move(done);
                return;
            }
        }
        if (done)
            done();
    }
    void cancel() override
    {
        // exchange makes a second cancel a no-op, and a finished job is not killed. The kill runs
        // on its own thread, so the caller does not wait for the new connection.
        if (m_cancelled.exchange(true) || isDone())
            return;
        std::thread(killQuery, m_target).detach();
    }
    void cutConnection() override
    {
        m_cancelled = true;
        // Shutting the socket both ways makes the worker's blocked read fail at once; the
        // connection is unusable afterwards.
        if (!isDone() && m_socket >= 0)
            ::shutdown(m_socket, SHUT_RDWR);
    }
    const QString &what() const override { return m_what; }

    // True after cancel() or cutConnection(), even when the work finished before the kill reached
    // the server.
    bool cancelled() const { return m_cancelled; }

private:
    QString m_what;
    std::function<void()> m_work;
    KillTarget m_target;
    int m_socket;
    mutable std::mutex m_mutex;
    bool m_done = false;
    std::function<void()> m_callback;
    std::atomic<bool> m_cancelled{false};
};

// One thread that runs the statements of the windows, one at a time.
class Worker
{
public:
    Worker()
        : m_thread([this] { loop(); })
    {
    }
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }
    void post(std::shared_ptr<Job> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

private:
    void loop()
    {
        mysql_thread_init();
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
                // The loop breaks only on an empty queue, so jobs queued before the stop still run
                // before the thread ends.
                if (m_jobs.empty())
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job->runOnWorker();
        }
        mysql_thread_end();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

Worker &worker()
{
    // Created on first use and joined when static objects are destroyed at exit.
    static Worker instance;
    return instance;
}

// The scope guard in runOnConnection puts back the job that ran before, so nested waits each see
// the job they wait behind.
std::shared_ptr<Job> s_running; // the statement of the windows on the worker now

} // namespace

MYSQL *StatementRunner::clientHandle(const TDataSC &dataModule)
{
    const QSqlDatabase db = dataModule.database();
    if (!db.isOpen())
        return nullptr;
    // The driver gives its MYSQL* (a pointer to struct st_mysql) in a variant.
    return driverHandle(db.driver());
}

StatementOutcome StatementRunner::runHere(MYSQL *mysql, const QByteArray &text, const QVariantList &values, bool prepared)
{
    // A prepared text goes through the binary protocol with its values; an unprepared one goes
    // alone through the text protocol, which accepts any kind of statement.
    if (prepared)
        return execute(mysql, text, values);
    return executeBatch(mysql, {text}, {}).constFirst();
}

QSqlResult *StatementRunner::newResult(const QSqlDriver *driver)
{
    return new RowsResult(driver);
}

QSqlQuery StatementOutcome::toQuery(const QSqlDriver *driver) &&
{
    return QSqlQuery(new RowsResult(driver, std::move(*this)));
}

void StatementRunner::setWaiter(Waiter *waiter)
{
    s_waiter = waiter;
}

StatementRunner::Waiter *StatementRunner::waiter()
{
    return s_waiter;
}

// Rewrites each ':name' outside quotes into '?', or, given `variable`, into @kv<n> counting up
// from *variable, and appends every name to `order`, repeats included. Quoted text is copied
// untouched, with backslash escapes honoured except inside backticks. Example: "a=:x and b=':y'
// and c=:x" with *variable at 0 gives "a=@kv0 and b=':y' and c=@kv1" and the order [x, x].
QByteArray StatementRunner::positional(const QString &text, QStringList *order, int *variable)
{
    QString out;
    out.reserve(text.size());
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`') && i + 1 < text.size())
                out += text.at(++i);
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char(':') && i + 1 < text.size()
                   && (text.at(i + 1).isLetter() || text.at(i + 1) == QLatin1Char('_'))) {
            qsizetype end = i + 1;
            while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            if (order)
                *order << text.mid(i + 1, end - i - 1);
            if (variable)
                out += QStringLiteral("@kv") + QString::number((*variable)++);
            else
                out += QLatin1Char('?');
            i = end - 1;
        } else {
            out += c;
        }
    }
    return out.toUtf8();
}

namespace {

// Runs `work` on the connection's handle: inline without a waiter, else on the worker while the
// waiter waits. False, with `error` set, when it could not start; `cancelled` when the user
// ended the wait.
// Whether the connection is still inside the transaction the program began. On a Galera node a
// conflict with a change committed on another node rolls the local transaction back while the
// program is between two statements; the server may then run the next statements by themselves
// (autocommit) and answer the commit with success. The status every answer carries tells it.
bool transactionLost(MYSQL *mysql)
{
    // Reads the status flags the last reply carried, with no extra round trip; if they cannot be
    // read, the transaction counts as kept.
    unsigned int status = 0;
    if (mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_STATUS, &status) != 0)
        return false;
    return (status & SERVER_STATUS_IN_TRANS) == 0;
}

// Told as the conflict it is (1213), so that Transaction::run makes the change again from its start.
QSqlError lostTransactionError()
{
    return QSqlError(QStringLiteral("Unable to execute statement"),
                     QStringLiteral("the server rolled the transaction back: a change on another node took the same rows"),
                     QSqlError::TransactionError, QStringLiteral("1213"));
}

bool runOnConnection(TDataSC &dataModule, const QString &what, const std::function<void(MYSQL *)> &work,
                     QSqlError *error, bool *cancelled)
{
    *cancelled = false;
    MYSQL *mysql = StatementRunner::clientHandle(dataModule);
    if (!mysql) {
        *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("not connected"),
                           QSqlError::ConnectionError, QStringLiteral("2006"));
        return false;
    }
    if (!s_waiter) {
        work(mysql);
        return true;
    }
    if (s_running) {
        // Something started while the windows wait for a statement (a timer, a queued re-read):
        // it waits its turn, the windows painted meanwhile, then runs on the free connection.
        const std::shared_ptr<Job> busy = s_running;
        // A local event loop polled every 5 ms waits for the busy job while events keep being
        // processed.
        QEventLoop turn;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &turn, [&] {
            if (busy->isDone())
                turn.quit();
        });
        poll.start(5);
        if (!busy->isDone())
            turn.exec();
        // The handle is looked up again after waiting, since the connection may have been closed
        // meanwhile.
        mysql = StatementRunner::clientHandle(dataModule);
        if (!mysql) {
            *error = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("not connected"),
                               QSqlError::ConnectionError, QStringLiteral("2006"));
            return false;
        }
    }

    // The kill target copies this connection's login and the server's thread id for it, so
    // cancel() can reach the server over a second connection.
    const QSqlDatabase db = dataModule.database();
    KillTarget target;
    target.host = db.hostName().toUtf8();
    target.user = db.userName().toUtf8();
    target.password = db.password().toUtf8();
    target.port = unsigned(db.port());
    target.caFile = dataModule.tls().caFile.toUtf8();
    target.anyTls = true;
    target.threadId = mysql_thread_id(mysql);
    int socket = -1;
    my_socket raw = 0;
    // The raw socket lets cutConnection() shut it from the waiting side; when it cannot be read it
    // stays -1, and cutting then does nothing.
    if (mariadb_get_infov(mysql, MARIADB_CONNECTION_SOCKET, &raw) == 0)
        socket = int(raw);

    auto job = std::make_shared<Job>(what, [mysql, &work] { work(mysql); }, std::move(target), socket);
    // s_running names this job while it runs; the guard restores the outer job on every exit.
    const std::shared_ptr<Job> outer = std::exchange(s_running, job);
    const auto notRunning = qScopeGuard([&outer] { s_running = outer; });
    worker().post(job);
    s_waiter->wait(*job);
    *cancelled = job->cancelled();
    return true;
}

} // namespace

StatementOutcome StatementRunner::run(TDataSC &dataModule, const QString &statementName, const QByteArray &text,
                                      const QVariantList &values)
{
    StatementOutcome out;
    bool cancelled = false;
    QSqlError error;
    const bool inTransaction = dataModule.inTransaction();
    // Inside a transaction a success is still checked against the server's status, so a rollback
    // the server made on its own comes back as the 1213 error.
    const auto work = [&](MYSQL *mysql) {
        out = execute(mysql, text, values);
        if (inTransaction && !out.error.isValid() && transactionLost(mysql))
            out.error = lostTransactionError();
    };
    if (!runOnConnection(dataModule, statementName, work, &error, &cancelled))
        out.error = error;
    out.cancelled = cancelled;
    return out;
}

StatementOutcome StatementRunner::runCommand(TDataSC &dataModule, const QString &what, const QByteArray &text)
{
    StatementOutcome out;
    bool cancelled = false;
    QSqlError error;
    // A text without values, run through the text protocol on the worker like any statement.
    if (!runOnConnection(dataModule, what, [&](MYSQL *mysql) { out = executeBatch(mysql, {text}, {}).constFirst(); },
                         &error, &cancelled))
        out.error = error;
    out.cancelled = cancelled;
    return out;
}

QList<StatementOutcome> StatementRunner::runBatch(TDataSC &dataModule, const QString &what, const QList<QByteArray> &texts,
                                                  const QList<QByteArray> &variableTexts, const QVariantList &values)
{
    QList<StatementOutcome> outs(texts.size());
    QList<TextKind> kinds;
    // The compound block is used only when there are values and every text is a query or a change.
    // Otherwise, with values, variableTexts go as a multi-statement that reads the @kv variables;
    // without values the texts go as they are. Example: a SELECT and a CALL with values take the
    // variableTexts path.
    bool compound = !values.isEmpty();
    for (const QByteArray &text : texts) {
        kinds << kindOf(text);
        compound = compound && kinds.last() != TextKind::Other;
    }
    bool cancelled = false;
    QSqlError error;
    const bool inTransaction = dataModule.inTransaction();
    const auto work = [&](MYSQL *mysql) {
        outs = compound ? executeCompound(mysql, texts, kinds, values)
                        : executeBatch(mysql, values.isEmpty() ? texts : variableTexts, values);
        // Checked once, after the last text: when the server has dropped the transaction, every
        // outcome of the batch becomes the conflict error, since any of them may have run outside
        // it.
        if (inTransaction && !outs.isEmpty() && !outs.constLast().error.isValid() && transactionLost(mysql)) {
            for (StatementOutcome &out : outs)
                out.error = lostTransactionError();
        }
    };
    if (!runOnConnection(dataModule, what, work, &error, &cancelled)) {
        // When the work could not start, every outcome carries the same error.
        for (StatementOutcome &out : outs)
            out.error = error;
    }
    for (StatementOutcome &out : outs)
        out.cancelled = cancelled;
    return outs;
}
