#pragma once

#include "ui/ListWindow.h"

#include <optional>

class LookupCombo;
class QPushButton;

// The journal of the regional-stage documents of the school's pupils for one event and one
// school year, with the number printed on each document; exported as a journal workbook.
class TFormCreateDiplomJournal : public ListWindow
{
    Q_OBJECT

public:
    explicit TFormCreateDiplomJournal(TDataSC *dataModule, QWidget *parent = nullptr);

    void BitBtn4Click(); // "Экспорт"

    LookupCombo *events() const { return m_events; }
    LookupCombo *periods() const { return m_periods; }

    static constexpr quint32 winnerBgr = 8421616;       // 8080F0, light red
    static constexpr quint32 prizeWinnerBgr = 12180223; // B9DAFF, light peach

protected:
    void bindFilters(Statement &statement) override;

private:
    LookupCombo *m_events = nullptr;  // DBLookupComboBox1
    LookupCombo *m_periods = nullptr; // DBLookupComboBox2
    QPushButton *m_export = nullptr;
};
