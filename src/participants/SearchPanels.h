#pragma once

#include "ui/ListWindow.h"

#include <QScrollArea>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QVBoxLayout;

// Pupils found by a part of the surname ("Поиск участника по фамилии:", "X", "Найти"); the list
// stays empty until the first search. The windows that edit the chosen pupil's data put their
// panel on the right of a splitter.
class SurnameSearchWindow : public ListWindow
{
    Q_OBJECT

public:
    // findAlwaysEnabled: "Найти" also lists every pupil when the field is empty.
    SurnameSearchWindow(TDataSC *dataModule, const QString &statementName, bool findAlwaysEnabled, QWidget *parent);

    void findClick(); // "Найти"
    QLineEdit *searchField() const { return m_search; }
    QPushButton *findButton() const { return m_find; }
    bool searched() const { return m_searched; }

protected:
    void showEvent(QShowEvent *event) override;
    void bindFilters(Statement &statement) override;
    bool canRead(QString *note) override;
    // "X": the field is emptied; windows that forget the pupil then say so here.
    virtual void clearClick();
    // The grid goes into the left part of a splitter under its heading; the returned layout is
    // the right part's, `rightWidth` pixels wide.
    QVBoxLayout *splitGrid(Qt::Orientation orientation, const QString &gridHeading, const QString &panelHeading,
                           int panelSize);

private:
    QLineEdit *m_search = nullptr;   // EditSurName
    QPushButton *m_find = nullptr;   // BitBtn2
    QString m_searchText;
    bool m_findAlwaysEnabled;
    bool m_searched = false;
};

// Users of the school found by a part of the surname ("Строка для поиска:", "Начать поиск"),
// with the number of matches counted first: a search that would list `limit` users or more is
// refused and the previous list stays.
class CountedSearchWindow : public ListWindow
{
    Q_OBJECT

public:
    CountedSearchWindow(TDataSC *dataModule, const QString &statementName, const QString &countStatement, int limit,
                        QWidget *parent);

    void searchClick(); // "Начать поиск"
    QLineEdit *searchField() const { return m_search; }
    QPushButton *searchButton() const { return m_searchButton; }

protected:
    void bindFilters(Statement &statement) override;
    bool canRead(QString *note) override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_search = nullptr;         // Edit1
    QPushButton *m_searchButton = nullptr; // BitBtn2
    QString m_countStatement;
    int m_limit;
    QString m_searchText;
};

// A scrollable column of word-wrapped check boxes made at run time, one per record, each named
// prefix + the record's id (the id is read back from the name).
class CheckColumn : public QScrollArea
{
    Q_OBJECT

public:
    CheckColumn(const QString &namePrefix, QWidget *parent = nullptr);

    void clearBoxes();
    QCheckBox *addBox(int id, const QString &caption, const QString &hint);
    QList<QCheckBox *> boxes() const { return m_boxes; }
    QCheckBox *box(int id) const;
    // Ticked ids, from the last box made to the first.
    QList<int> tickedIds() const;
    void setAllTicked(bool ticked);
    void tickOnly(const QList<int> &ids);
    static int idOf(const QCheckBox *box);

private:
    QString m_prefix;
    QWidget *m_inner;
    QVBoxLayout *m_layout;
    QList<QCheckBox *> m_boxes;
};
