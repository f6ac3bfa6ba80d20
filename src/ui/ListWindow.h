#pragma once

#include "GridView.h"
#include "RowColours.h"
#include "data/Statement.h"
#include "export/SheetRow.h"

#include <QList>
#include <QWidget>

class GridModel;
struct SheetLayout;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class TDataSC;

// What every list window does: a read-only grid over one named statement, restricted to the
// coordinator's school; sorting by a click on a column title (the order is kept for the rest
// of the run); silver rows where isActive is 0; a close button; the status label inside the
// progress bar; buttons that act on the selected row enabled only when the list has rows; and
// returning to the same row after a change. A feature window adds its filters, buttons and
// statements in a small subclass.
class ListWindow : public QWidget
{
    Q_OBJECT

public:
    ListWindow(TDataSC *dataModule, const QString &statementName, QWidget *parent = nullptr);

    // Re-reads the list: binds SCHOOLID (where the statement has it) and the filters, opens,
    // enables the row buttons and makes the first row current.
    void readData();
    // After a change: remember the row, re-read, return to the same row number.
    void refreshKeepingRow();
    // A click on the title of the column: re-sort by its field; the first row is current then.
    void sortByColumn(int column);
    // Closes the window (its sub-window of the main window).
    void closeWindow();

    int currentRow() const; // -1 when no row is selected
    void selectRow(int row);
    QVariant currentValue(const QString &field) const;
    // The pupil's name of a row ("surname", "nameP" or "name", "patronymic"), as a save names it.
    QString pupilName(int row) const;

    GridModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    Statement &statement() { return m_statement; }
    QPushButton *closeButton() const { return m_closeButton; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *statusLabel() const { return m_statusLabel; }
    QLabel *noteLabel() const { return m_noteLabel; }
    // Shown while the rows may be stale (the connection went away since they were read), with
    // "Обновить" (ButtonReread), which reads them again.
    QWidget *staleBar() const { return m_staleBar; }
    // The rows selected in the grid, in list order (several when the grid allows it).
    QList<int> selectedRows() const;

protected:
    TDataSC &dataModule() const { return *m_dataModule; }

    // The filter parameters of the list; SCHOOLID is bound by the base.
    virtual void bindFilters(Statement &) {}
    // Whether the filters allow reading the list now; when not, the list stays empty and the
    // note says why (a drop-down with nothing to choose, such as no active school year).
    virtual bool canRead(QString *note) { Q_UNUSED(note); return true; }
    // Called after every re-read.
    virtual void afterRead() {}
    // A double click on a row.
    virtual void rowActivated(int) {}
    // The current row changed, however: mouse, keys, a sort, a re-read (-1 when the list is
    // empty). A window with an editing panel loads the panel here, so the panel always shows
    // the highlighted row. Called once after each re-read, after afterRead().
    virtual void rowChanged(int) {}

    void setColumns(const QList<GridColumn> &columns);
    // What the grid lists, as a screen reader says it ("Список участников"); until a window
    // gives it, the grid is named after the window's title.
    void setListName(const QString &name);
    void changeEvent(QEvent *event) override;
    // Row colours of the grid and the export (by default silver where isActive is 0).
    void setRowColours(const RowColours &colours);
    // Ctrl+click and Shift+click select several rows.
    void allowMultipleSelection();
    // Buttons enabled exactly when the list has rows.
    void addRowButton(QPushButton *button);
    // A button of the bottom row, left of the progress bar; runs its action through the
    // general handler.
    QPushButton *addButton(const QString &objectName, const QString &caption, const QString &hint,
                           const std::function<void()> &action);
    // The export button: a row button, and the progress bar is shown (windows without an
    // export have none).
    QPushButton *addExportButton(const QString &objectName, const QString &caption, const QString &hint,
                                 const std::function<void()> &action);
    QVBoxLayout *filterArea() const { return m_filterArea; }

    // The rows of the list in their shown order, as the export writes them: the display texts
    // of the layout's column fields, and the export fill of the window's colour rules (C3C3C3
    // where isActive is 0).
    static constexpr quint32 inactiveFillBgr = RowColours::inactiveFillBgr;
    QList<SheetRow> sheetRows(const SheetLayout &layout) const;
    // Writes the list to a workbook with the window's progress bar and status label;
    // `expected` is the bar's maximum (the list's row count unless given).
    bool exportSheet(const SheetLayout &layout, int expected = -1);

private:
    void read();
    void applyColumns();

    TDataSC *m_dataModule;
    Statement m_statement;
    GridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;        // DBGrid1
    QVBoxLayout *m_filterArea = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_closeButton = nullptr;
    QProgressBar *m_progressBar = nullptr; // ProgressBar1
    QLabel *m_statusLabel = nullptr;       // Lb
    QLabel *m_noteLabel = nullptr;         // why the list is empty, when the filters say so
    QWidget *m_staleBar = nullptr;         // the rows may be stale; "Обновить"
    bool m_hasRead = false;
    QList<QPushButton *> m_rowButtons;
    QList<GridColumn> m_columns;
    bool m_listNamed = false; // the window gave the grid its name
    bool m_reading = false; // a re-read or sort reports the current row once, at its end
};
