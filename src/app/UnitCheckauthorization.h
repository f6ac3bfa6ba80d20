#pragma once

#include <QDialog>

class MenuPermissions;
class QLineEdit;
class TDataSC;

// The sign-in dialog: login (e-mail) and password. It checks nothing itself; its network
// button switches the connection without leaving the dialog, where the permissions let the
// network choice's window open (none given: always).
class TFormCheckauthorization : public QDialog
{
    Q_OBJECT

public:
    explicit TFormCheckauthorization(TDataSC *dataModule, QWidget *parent = nullptr,
                                     const MenuPermissions *permissions = nullptr);

    QString login() const;    // exactly as typed
    QString password() const;

    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataSC *m_dataModule;
    QLineEdit *m_login = nullptr;    // Edit1
    QLineEdit *m_password = nullptr; // Edit2
};
