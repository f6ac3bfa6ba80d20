#pragma once

#include <functional>

class TDataSC;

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
// raises AppError too (and the server has rolled back).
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
    //
    //     Transaction::run(dataModule, [&] { read.open(); ...; update.exec(); });
    static void run(TDataSC &dataModule, const std::function<void()> &change);

private:
    TDataSC &m_dataModule;
    bool m_done = false;
};
