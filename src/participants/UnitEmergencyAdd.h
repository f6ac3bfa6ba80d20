#pragma once

#include "SearchPanels.h"

#include <QPointer>

class LookupCombo;
class QComboBox;
class QDateEdit;

// Completes the additional data of a pupil of the school: found by surname, clicked, edited on
// the right and saved.
class TFormEmergencyAdd : public SurnameSearchWindow
{
    Q_OBJECT

public:
    explicit TFormEmergencyAdd(TDataSC *dataModule, QWidget *parent = nullptr);

    void selectPupil(int row);
    // "Сохранить": false when a check failed or there is nothing to write.
    bool saveClick();
    int loadedRowId() const { return m_rowId; }

    // The control sum of an insurance number "XXX-XXX-XXX XX" (numbers up to 001-001-998 have none).
    static bool snilsControlSumValid(const QString &digits);

protected:
    void rowChanged(int row) override;

private:
    bool checkParams();
    bool fail(QWidget *control, const QString &message);
    void setDate(QDateEdit *edit, const QVariant &value);
    QVariant dateValue(const QDateEdit *edit) const;
    // A column's value as the user reads it in the question about a changed row.
    QString shownValue(const QString &column, const QVariant &value) const;

    QLineEdit *m_citizenship;
    QComboBox *m_gender;
    QComboBox *m_classStudy;
    QDateEdit *m_birthday;
    QLineEdit *m_snils;
    QLineEdit *m_inn;
    LookupCombo *m_typeDoc;
    QLineEdit *m_seriesDoc;
    QLineEdit *m_numberDoc;
    QDateEdit *m_issuedData;
    QLineEdit *m_issued;
    QComboBox *m_ovz;
    QPushButton *m_save;
    int m_rowId = -1;
    QVariantMap m_read; // the row's columns as read, to see at saving whether another window changed them
    QString m_pupilName;
};

