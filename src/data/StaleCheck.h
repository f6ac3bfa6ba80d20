#pragma once

#include <QList>
#include <QString>

#include <functional>

class TDataSC;

// A save from a window that may show old data. Two windows (two coordinators, or two sessions of
// one school) read the same rows; one saves, then the other, still showing the old values,
// saves too and would put them back. So a save first checks, inside its own transaction and
// reading the rows locked, that they are still as the window read them. When they are not, the
// user sees both values and decides: the window's values are written as usual, or nothing is.
namespace StaleCheck {

// One value that changed since the window read it.
struct ChangedValue
{
    QString what;       // "ИНН", "Выбранные олимпиады"
    QString inDatabase; // as the server holds it now
    QString inWindow;   // what the save would write
    bool operator==(const ChangedValue &other) const
    {
        return what == other.what && inDatabase == other.inDatabase && inWindow == other.inWindow;
    }
};

// The question the user is asked, with both values of each change.
QString question(const QList<ChangedValue> &changes);

// Runs the save in Transaction::run: changed() first (it reads the rows with a locking read and
// returns what differs from what the window read, leaving out values the save writes unchanged),
// then, when nothing changed, write(). When something changed, the transaction ends without
// writing and ask(question) decides: true runs the save again, writing over exactly the values
// shown (should they have changed once more meanwhile, the user is asked again); false ends it
// with nothing written. Returns whether the save was written.
//
// The locking read makes two saves at the same moment on one server wait for each other, so
// the second one sees the first; on a cluster both write the same rows, so one is refused and
// runs again (Transaction::run), seeing the other.
bool save(TDataSC &dataModule, const std::function<QList<ChangedValue>()> &changed, const std::function<void()> &write,
          const std::function<bool(const QString &question)> &ask);

// The pupil's olympiads (or events) as they are now, read by `lockingStatement` (bound to USERID,
// giving educationListID): nothing changed when they are the set the window read or the set the
// save writes, in any order; otherwise one change named `what`, both sets shown by `names`.
QList<ChangedValue> changedIds(TDataSC &dataModule, const QString &lockingStatement, int pupilId, const QList<int> &read,
                               const QList<int> &saved, const QString &what,
                               const std::function<QString(const QList<int> &)> &names);

} // namespace StaleCheck
