#pragma once

#include "ui/ListWindow.h"

#include <QPointer>

class LookupCombo;

// The active pupils of the school who applied (or did not apply) for olympiads in a chosen
// school year, with their export.
class AppliedListWindow : public ListWindow
{
    Q_OBJECT

public:
    AppliedListWindow(TDataSC *dataModule, bool applied, QWidget *parent);

    void exportClick(); // "Сформировать отчет"
    LookupCombo *periods() const { return m_period; }

protected:
    void bindFilters(Statement &statement) override;
    bool canRead(QString *note) override;
    void afterRead() override;

private:
    int countRecord();

    bool m_applied;
    LookupCombo *m_period; // DBLookupComboBox1
    QPushButton *m_export = nullptr;
};

class TFormParticipantApp : public AppliedListWindow
{
    Q_OBJECT

public:
    explicit TFormParticipantApp(TDataSC *dataModule, QWidget *parent = nullptr);
};

class TFormParticipantNoApp : public AppliedListWindow
{
    Q_OBJECT

public:
    explicit TFormParticipantNoApp(TDataSC *dataModule, QWidget *parent = nullptr);
};

