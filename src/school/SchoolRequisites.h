#pragma once

#include <QString>

#include <optional>

class TDataSC;

// The record of the coordinator's own school in tav_schools. Missing address, phone and
// e-mail are null texts here (the dialog shows "Не определен" as a hint, never as a value),
// and an empty field is stored as NULL again.
struct SchoolRecord
{
    QString name;
    QString fullname;
    QString adress;
    QString phone;
    QString email;
    int statusID = 0; // 1 urban, 2 rural; 0 when the school's kind is unknown
};

class SchoolRequisites
{
public:
    static constexpr const char *undefinedText = "Не определен";

    // Nothing when the school does not exist.
    static std::optional<SchoolRecord> load(TDataSC &dataModule, int schoolID);
    static void save(TDataSC &dataModule, int schoolID, const SchoolRecord &record);

    enum class Field { None, Name, FullName, Adress, Status, Email, Phone };
    // The first field that cannot be stored, with its message; Field::None when all are fine.
    static Field check(const SchoolRecord &record, QString *message);
};
