#pragma once

class LookupCombo;
class QWidget;
class TDataSC;

// The year and stage lists of the statistics windows.
namespace SchoolLookups {

// The school years, the active one chosen; with no active year nothing is chosen and the
// list says so.
LookupCombo *makeYearList(TDataSC &dataModule, QWidget *parent);
void chooseActiveYear(LookupCombo *years);
// The stages of the olympiad programme, the first (school stage) chosen.
LookupCombo *makeStageList(TDataSC &dataModule, QWidget *parent);

constexpr const char *noYearNote = "Нет активного учебного года: выберите учебный год в списке.";
constexpr const char *noStageNote = "Нет этапов ВСОШ в БД.";

}
