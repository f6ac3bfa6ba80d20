#pragma once

#include "OlympiadChoice.h"
#include "ui/ListWindow.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// Shows and replaces the olympiads a pupil applied for in the current period. The ticks
// always belong to the pupil whose applications were read last, and only his are saved.
class TFormSetEduUser : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormSetEduUser(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtnFindClick(); // "Найти"
    void BitBtnSaveClick(); // "Сохранить"
    void selectPupil(int row);

    QListWidget *olympiads() const { return m_olympiads; }
    int shownPupil() const { return m_pupilId; }

protected:
    void showEvent(QShowEvent *event) override;
    void bindFilters(Statement &statement) override;
    void afterRead() override;
    void rowChanged(int row) override;

private:
    void clearTicks();
    QList<int> tickedOlympiads() const;

    OlympiadChoice m_choice;
    QLineEdit *m_search = nullptr;       // EditSurName
    QPushButton *m_find = nullptr;       // BitBtn2
    QPushButton *m_save = nullptr;       // BitBtn3
    QListWidget *m_olympiads = nullptr;  // CheckListBox1
    QString m_searchText;
    int m_pupilId = -1;
    QList<int> m_readChoice; // the pupil's olympiads as read, to see at saving whether they changed
    int m_pupilClass = 0;
    QString m_pupilName;
};
