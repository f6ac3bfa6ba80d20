#pragma once

#include "core/AppError.h"

#include <functional>

class TDataSC;

// The commit was sent but its answer never came: the connection broke while the server was
// committing. The change may be saved in full or not at all; only a look at the data tells.
// Its message says so; a window that shows a fixed text of its own adds unknownOutcomeNote().
class CommitOutcomeUnknown : public AppError
{
public:
    using AppError::AppError;
};

// One change made of several statements: everything between the start and commit() is kept
// together or not at all. Leaving the scope without commit() rolls back, so an AppError thrown
// by any statement in between undoes the statements before it.
//
//     Transaction transaction(dataModule);
//     insert.exec();
//     card.write();
//     transaction.commit();
//
// Starting raises AppError when the connection cannot begin a transaction; a failed commit
// raises AppError too (and the server has rolled back), except when the connection broke
// during the commit: then nobody knows whether the server committed, and commit() raises
// CommitOutcomeUnknown.
//
// While a transaction is open the data module never changes servers (see
// TDataSC::returnToFirstServer).
class Transaction
{
public:
    explicit Transaction(TDataSC &dataModule);
    ~Transaction();

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool isCommitted() const { return m_done; }

    // The whole change as one transaction: runs change() and commits. When the server refuses
    // it because another change took the same rows at the same time (a deadlock; on a Galera
    // cluster, a conflict with a change committed on another node), all of it runs once more,
    // reading afresh; refused again, it is reported in Russian. A refused change leaves nothing.
    // A commit whose answer was lost is never run again (CommitOutcomeUnknown).
    //
    //     Transaction::run(dataModule, [&] { read.open(); ...; update.exec(); });
    //
    // Every change that reads and then writes runs here, and makes its conflict with another
    // coordinator's change a write to the same row or key, which both a single server (row
    // locks) and a cluster (certification of the written keys) see; a FOR UPDATE lock alone is
    // not seen by the other nodes of a cluster.
    static void run(TDataSC &dataModule, const std::function<void()> &change);

    // The line a window adds after its own error text when the error is CommitOutcomeUnknown
    // (starting with a line break); empty for any other error.
    static QString unknownOutcomeNote(const AppError &error);
    // The window's text followed by that line.
    static QString withOutcome(const QString &text, const AppError &error) { return text + unknownOutcomeNote(error); }

private:
    TDataSC &m_dataModule;
    bool m_done = false;
};
