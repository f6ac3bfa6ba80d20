#include "WindowsNotBuilt.h"

#include <algorithm>

namespace {

// Menu item (window class it will open).
const char *const s_items[] = {
    "N13",  // TFormListSchoolAdminEdit
    "N14",  // TFormStudentSize
    "N31",  // TFormStudentSizeReg
    "N44",  // TFormSchoolSubject
    "N45",  // TFormScoolPartApp
    "N30",  // TFormChangeClassStudy
    "N32",  // TFormBestClass
    "N20",  // TFormEmergencyAdd
    "N19",  // TFormMentors
    "N29",  // TFormSetEventUser
    "N34",  // TFormChangeClassPart
    "N36",  // TFormChangeClassStudy
    "N24",  // TFormChangeRole
    "N23",  // TFormDeleteUser
    "N46",  // TFormBlockPart
    "N28",  // TFormStatistic7M
    "N58",  // TFormParticipantApp
    "N59",  // TFormParticipantNoApp
    "N37",  // TFormPrizeWinner01
    "N33",  // TFormListExpertS
    "N35",  // TFormRegistrExpert
    "N40",  // TFormCreatureListSchool
    "N42",  // TFormEncodeWorkTable
    "N113", // TFormCreateRatingFinal
    "N51",  // TFormMaintainer
    "N53",  // TFormAppCreateFederal
    "N54",  // TFormAppCreateEditReg
    "N52",  // TFormAppExport
};

} // namespace

std::span<const char *const> WindowsNotBuilt::items()
{
    return s_items;
}

bool WindowsNotBuilt::contains(const QString &menuItem)
{
    return std::any_of(std::begin(s_items), std::end(s_items),
                       [&menuItem](const char *id) { return menuItem == QLatin1String(id); });
}

QString WindowsNotBuilt::message(const QString &caption)
{
    return QStringLiteral("Раздел «%1» пока не готов: это окно появится в одной из следующих версий программы.")
        .arg(caption);
}
