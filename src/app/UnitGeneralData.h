#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The coordinator's own name and phone. The names must be written in Cyrillic: a Latin
// letter turns the field red while typing and is refused on saving.
class TFormGeneralData : public QDialog
{
    Q_OBJECT

public:
    explicit TFormGeneralData(QWidget *parent = nullptr);

    void setData(const QString &surname, const QString &name, const QString &patronymic,
                 const QString &phone, const QString &email);
    QString surname() const;
    QString name() const;
    QString patronymic() const;
    QString phone() const; // "(+7)" and the digits, trimmed

    // True when the text holds a Latin letter A-Z or a-z.
    static bool checkCyr(const QString &text);
    // Checks the three names in order; shows the first failure and focuses its field.
    bool checkParams();
    // Colours the field after its last character and enables "Сохранить" accordingly.
    void CheckSymbol(QLineEdit *field);

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *addNameField(const QString &objectName, const QString &label, const QString &hint,
                            const QString &placeholder, int row);

    QLineEdit *m_surname = nullptr;    // Editsurname
    QLineEdit *m_name = nullptr;       // Editname
    QLineEdit *m_patronymic = nullptr; // Editpatronymic
    QLineEdit *m_phone = nullptr;      // EditPhone
    QLabel *m_email = nullptr;         // LabelEmail
    QPushButton *m_save = nullptr;     // BitBtn1
    class QGridLayout *m_fields = nullptr;
};
