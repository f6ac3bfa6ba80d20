#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the coordinator's new password; the command stores and mails it.
class TFormChangePassword : public QDialog
{
    Q_OBJECT

public:
    explicit TFormChangePassword(QWidget *parent = nullptr);

    QString password() const; // as typed

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_password = nullptr; // EditPassword
};
