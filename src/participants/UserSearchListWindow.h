#pragma once

#include "ui/ListWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The shape the logins and PIN windows share: users of the school found by a part of the
// surname, shown in a grid whose names and last field are edited in place.
class UserSearchListWindow : public ListWindow
{
    Q_OBJECT

public:
    UserSearchListWindow(TDataSC *dataModule, const QString &statementName, const QString &lastField,
                         const QString &lastTitle, int lastWidth, const QString &note, QWidget *parent);

    void searchClick(); // "Начать поиск"
    // Repeats the search and returns to the same row number.
    void researchKeepingRow();

    QLineEdit *searchField() const { return m_search; }

protected:
    void bindFilters(Statement &statement) override;
    // Writes a row edited in place, with `field` changed to `value`.
    virtual void writeRow(int row, const QString &field, const QString &value) = 0;
    QString rowText(int row, const QString &field, const QString &changedField, const QString &value) const;
    // Puts the note into the bottom row, right of the buttons: call after adding them.
    void placeNote();

private:
    QLineEdit *m_search = nullptr;         // Edit1
    QPushButton *m_searchButton = nullptr; // BitBtn2
    QString m_searchText;
    QLabel *m_note = nullptr;              // Label2
};
