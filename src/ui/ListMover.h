#pragma once

#include "ListWindow.h"

#include <QWidget>

#include <functional>
#include <memory>

class GridModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSC;

// Two lists side by side and the four buttons that move rows between them: ">" enters the
// selected rows of the left list, ">>" all of them, "<" takes the selected rows of the right
// list back, "<<" all of them (also a double click on a row of either list). Both grids select
// several rows (Ctrl+click, Shift+click) and re-sort by a click on a column title.
//
// The window says what moving a row means (statements per row, or one statement for all) and
// the mover runs every action as one transaction: all rows move or none. Whatever the outcome,
// both lists are read again. Removing can ask first (removeConfirmation).
class ListMover : public QWidget
{
    Q_OBJECT

public:
    struct Side
    {
        QString statement;                  // named statement of the list
        QString caption;                    // label above the grid
        QString gridName;                   // objectName of the grid ("DBGrid1")
        QList<GridColumn> columns;  // widths in the small original font's pixels
    };
    // The texts of the lists of an application; a window changes only those that differ.
    struct Texts
    {
        // Information messages when there is nothing to move.
        QString noSelectedToAdd = QStringLiteral("Нет выбранных кандидатов для добавления в заявку");
        QString noCandidates = QStringLiteral("Нет кандидатов для добавления в заявку");
        QString noSelectedToRemove = QStringLiteral("Нет выбранных участников для исключения из заявки");
        QString noParticipants = QStringLiteral("Нет участников для исключения из заявки");
        // Hints of ">", ">>", "<<", "<" (SpeedButton1 … SpeedButton4).
        QString addHint = QStringLiteral("Для добавления выбранных кандидатов нажмите кнопку");
        QString addAllHint = QStringLiteral("Для добавления ВСЕХ кандидатов нажмите кнопку");
        QString removeAllHint = QStringLiteral("Для удаления из заявки ВСЕХ участников нажмите кнопку");
        QString removeHint = QStringLiteral("Для удаления из списка выбранных участников нажмите кнопку");
    };

    // The rows to move, as model row numbers of the side's list.
    using RowAction = std::function<void(const GridModel &list, int row)>;
    using BulkAction = std::function<void(const GridModel &list, const QList<int> &rows)>;
    using Confirmation = std::function<bool(const GridModel &list, const QList<int> &rows)>;

    ListMover(TDataSC &dataModule, const Side &left, const Side &right, const Texts &texts,
              QWidget *parent = nullptr);
    ~ListMover() override;

    // Binds the filter parameters of either list before it is read (SCHOOLID is bound here).
    void setBinder(std::function<void(Statement &, bool rightList)> binder) { m_binder = std::move(binder); }
    void setAddAction(RowAction action) { m_add = std::move(action); }
    void setRemoveAction(RowAction action) { m_remove = std::move(action); }
    // ">>" and "<<" as one statement over all rows; without them, the row actions run for each.
    void setAddAllAction(BulkAction action) { m_addAll = std::move(action); }
    void setRemoveAllAction(BulkAction action) { m_removeAll = std::move(action); }
    // Asked before "<" and "<<"; false leaves everything as it is.
    void setRemoveConfirmation(Confirmation confirmation) { m_confirmRemove = std::move(confirmation); }
    // A bar that follows the rows of a move (optional).
    void setProgressBar(QProgressBar *bar) { m_progress = bar; }

    // Reads both lists and enables the buttons: ">" and ">>" with candidates, "<" and "<<" with
    // entered rows.
    void reload();
    // Empties both lists and disables the buttons (no choice in the window's filters).
    void clear();

    void addSelected();
    void addAll();
    void removeSelected();
    void removeAll();

    GridModel *leftModel() const;
    GridModel *rightModel() const;
    QTableView *leftGrid() const;
    QTableView *rightGrid() const;
    QLabel *leftCaption() const;
    QLabel *rightCaption() const;

Q_SIGNALS:
    // After every read of the lists.
    void listsRead();

private:
    struct List;
    void move(List &from, const QList<int> &rows, bool all, const RowAction &each, const BulkAction &bulk,
              bool removing);
    void readList(List &list, bool rightList);
    void reloadAfterFailure();
    void enableButtons();

    TDataSC &m_dataModule;
    std::unique_ptr<List> m_left;
    std::unique_ptr<List> m_right;
    Texts m_texts;
    QPushButton *m_addButton;       // SpeedButton1 ">"
    QPushButton *m_addAllButton;    // SpeedButton2 ">>"
    QPushButton *m_removeAllButton; // SpeedButton3 "<<"
    QPushButton *m_removeButton;    // SpeedButton4 "<"
    QProgressBar *m_progress = nullptr;
    std::function<void(Statement &, bool)> m_binder;
    RowAction m_add;
    RowAction m_remove;
    BulkAction m_addAll;
    BulkAction m_removeAll;
    Confirmation m_confirmRemove;
};
