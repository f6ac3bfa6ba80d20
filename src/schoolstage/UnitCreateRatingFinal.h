#pragma once

#include "SchoolRating.h"
#include "ui/ListWindow.h"

#include <QList>

class LookupCombo;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

// Scores and rating of one olympiad: the coordinator types the school-stage scores (in the grid
// or in a dialog), sets manual statuses from a menu, and turns scores into statuses with two
// score bands ("Применить к рейтингу"). Also exports the rating and loads scores from a workbook.
class TFormCreateRatingFinal : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormCreateRatingFinal(TDataSC *dataModule, QWidget *parent = nullptr);

    // The statuses of the menu, in its order.
    struct StatusItem
    {
        int id;
        QString caption;
        quint32 bgr; // row colour; 0 = the window's default
    };
    static const QList<StatusItem> &statusItems();
    static RowColours statusColours();
    static QString closedNotice();

    void readList();          // the list with the current filters, ordered by score
    void chooseOlympiad();    // readGroup, fillWinner, initGroup, readData, EditNoEdit
    void chooseGroup();
    void BitBtn2Click();      // "Применить к рейтингу"
    void BitBtn3Click();      // "Редактировать"
    void BitBtn4Click();      // "Экспорт"
    void BitBtn5Click();      // "Импорт"
    void importFile(const QString &path);
    void updateStatus(int row, int statusId);
    bool editingOpen() const { return m_editingOpen; }

    RatingFilter filter() const;
    LookupCombo *olympiads() const { return m_olympiads; }
    LookupCombo *groups() const { return m_groups; }
    QMenu *statusMenu() const { return m_statusMenu; }
    // Opens the status menu for a row as a right click on its "Статус" cell would.
    void prepareStatusMenu(int row);
    QString lastExport() const { return m_lastExport; }

protected:
    void bindFilters(Statement &statement) override;
    bool canRead(QString *note) override;
    void afterRead() override;
    void rowActivated(int row) override;

private:
    // The reads that follow the choice of an olympiad, sent to the server in one batch.
    void readAheadForOlympiad();
    void readGroup();
    bool initGroup(bool readAgain = false);
    void fillWinner();
    void EditNoEdit();
    void setEditMode(bool inTable);
    void filterChanged();
    bool writeResult(int row, const QString &text);
    QList<int> tickedClasses() const;

    SchoolRating m_rating;
    int m_areaId = 0; // the coordinator's area, read as the window opens (for the thresholds shown)
    QHash<int, SchoolRating::Group> m_groupSettings; // the chosen olympiad's groups, by id
    QStringList m_defaultLines;          // the list ordered by score
    LookupCombo *m_olympiads = nullptr;  // DBLookupComboBox1
    LookupCombo *m_groups = nullptr;     // DBLookupComboBox2
    QList<QCheckBox *> m_classes;        // CheckBox1 ... CheckBox11
    QButtonGroup *m_gender = nullptr;    // RadioGroup1
    QButtonGroup *m_ovz = nullptr;       // RadioGroup2
    QButtonGroup *m_editMode = nullptr;  // RadioGroup3
    QWidget *m_genderBox = nullptr;
    QWidget *m_ovzBox = nullptr;
    QWidget *m_editModeBox = nullptr;
    QWidget *m_thresholdPanel = nullptr; // Panel3
    QLineEdit *m_winnerMin = nullptr;    // EditWinnerMin
    QLineEdit *m_winnerMax = nullptr;    // EditWinnerMax
    QLineEdit *m_winner = nullptr;       // EditWinner
    QPushButton *m_apply = nullptr;      // BitBtn2
    QPushButton *m_edit = nullptr;       // BitBtn3
    QPushButton *m_export = nullptr;     // BitBtn4
    QPushButton *m_import = nullptr;     // BitBtn5
    QLabel *m_notice = nullptr;          // Label7
    QMenu *m_statusMenu = nullptr;       // PopupMenu1
    int m_menuRow = -1;
    bool m_editingOpen = false;
    bool m_updating = false;
    QString m_lastExport;
};
