#pragma once

#include <QDialog>

class QLineEdit;

// Asks for the login whose password is to be replaced by a generated one and mailed.
class TFormForgotPassword : public QDialog
{
    Q_OBJECT

public:
    explicit TFormForgotPassword(QWidget *parent = nullptr);

    QString login() const; // as typed

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_login = nullptr; // Edit1
};
