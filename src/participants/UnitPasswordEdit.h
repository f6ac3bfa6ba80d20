#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for a password: to check it against a user's, or to set it as his new one.
class TFormPasswordEdit : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Check, Set };

    TFormPasswordEdit(Mode mode, const QString &surname, QWidget *parent = nullptr);

    QString password() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_password = nullptr;  // Edit1
    QPushButton *m_confirm = nullptr; // BitBtn1
};
