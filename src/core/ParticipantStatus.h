#pragma once

#include <QList>

#include <algorithm>
#include <array>

// The statuses of an application (`tav_statusparticipant`, its rows in db/lookups.sql). Every
// place of the program that names a status takes it from here; tst_participantstatus checks
// the ids and names against the rows of the lookup file.
namespace ParticipantStatus {

enum Id : int {
    Applied = 1,
    SchoolParticipant = 2,
    MunicipalParticipant = 3,
    Certificate = 4,
    SchoolWinner = 5,
    MunicipalWinner = 6,
    RegionalWinner = 7,
    PastWinner = 8,
    AddedUrgently = 9,
    RegionalPrizeWinner = 10,
    SchoolPrizeWinner = 11,
    MunicipalPrizeWinner = 12,
    AbsentSchool = 13,
    AbsentMunicipal = 14,
    Annulled = 15,
};

struct Named
{
    Id id;
    const char *name; // UTF-8, as `nameStatus` holds it
};

inline constexpr std::array<Named, 15> all{{
    {Applied, "Заявка подана"},
    {SchoolParticipant, "Участник школьного этапа"},
    {MunicipalParticipant, "Участник муниципального этапа"},
    {Certificate, "Участник (сертификат)"},
    {SchoolWinner, "Победитель школьного этапа"},
    {MunicipalWinner, "Победитель муниципального этапа"},
    {RegionalWinner, "Победитель регионального этапа"},
    {PastWinner, "Победитель прошлых лет"},
    {AddedUrgently, "Экстренно добавленный"},
    {RegionalPrizeWinner, "Призер регионального этапа"},
    {SchoolPrizeWinner, "Призер школьного этапа"},
    {MunicipalPrizeWinner, "Призер муниципального этапа"},
    {AbsentSchool, "Не прибыл на школьный этап"},
    {AbsentMunicipal, "Не прибыл на муниципальный этап"},
    {Annulled, "Работа аннулирована"},
}};

// The winners and the prize-winners of every stage.
inline constexpr std::array<Id, 3> winners{SchoolWinner, MunicipalWinner, RegionalWinner};
inline constexpr std::array<Id, 3> prizeWinners{SchoolPrizeWinner, MunicipalPrizeWinner, RegionalPrizeWinner};

constexpr bool isWinner(int id)
{
    return std::find(winners.begin(), winners.end(), id) != winners.end();
}

constexpr bool isPrizeWinner(int id)
{
    return std::find(prizeWinners.begin(), prizeWinners.end(), id) != prizeWinners.end();
}

// Winners and prize-winners together, in ascending order: the leaders of an olympiad.
inline QList<int> leaders()
{
    QList<int> ids(winners.begin(), winners.end());
    ids.append(QList<int>(prizeWinners.begin(), prizeWinners.end()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace ParticipantStatus
