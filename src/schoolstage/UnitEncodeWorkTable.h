#pragma once

#include "ui/ListWindow.h"

class LookupCombo;

// The table of work codes of one olympiad: each school-stage participant's code, the
// olympiad's prefix and his user id, for marking the works anonymously.
class TFormEncodeWorkTable : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormEncodeWorkTable(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Экспорт"
    LookupCombo *olympiads() const { return m_olympiads; }
    QString lastExport() const { return m_lastExport; }

protected:
    bool canRead(QString *note) override;
    void bindFilters(Statement &statement) override;

private:
    LookupCombo *m_olympiads = nullptr; // DBLookupComboBox1
    QString m_lastExport;
};
