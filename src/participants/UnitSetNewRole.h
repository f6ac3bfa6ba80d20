#pragma once

#include <QDialog>

class LookupCombo;
class QLabel;
class TDataSC;

// The new role of a user: one of the roles a coordinator may hand out, never the current one.
class TFormSetNewRole : public QDialog
{
    Q_OBJECT

public:
    TFormSetNewRole(TDataSC &dataModule, int currentRole, const QString &heading, QWidget *parent = nullptr);

    LookupCombo *roles() const { return m_roles; }
    QLabel *heading() const { return m_heading; }

private:
    QLabel *m_heading;
    LookupCombo *m_roles;
};
