#pragma once

#include <QDialog>
#include <QVariant>

class LookupCombo;
class QLabel;
class QLineEdit;
class TDataSC;

// Changes one pupil's score and status in a dialog of its own.
class TFormCreateRatingFinalEdit : public QDialog
{
    Q_OBJECT

public:
    TFormCreateRatingFinalEdit(TDataSC &dataModule, const QString &nameStatus, const QString &fio, int statusId,
                               const QVariant &result, QWidget *parent = nullptr);

    int statusId() const;
    // The typed score: a number, or NULL when the field is empty; invalid when it is no number.
    QVariant result() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();

    LookupCombo *m_status = nullptr; // DBLookupComboBox1
    QLineEdit *m_result = nullptr;   // Edit1
};
