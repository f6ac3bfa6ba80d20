#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The checks of names typed in Cyrillic (surname, name, patronymic, citizenship…), shared by
// every window that registers or edits a person. While a field is typed it is judged by its last
// character: a Latin letter turns it red with white text; any other character, or an empty
// field, white with black text.
namespace NameChecks {

// true when the text holds a Latin letter A–Z or a–z (what the names must not contain).
bool checkCyr(const QString &text);

// Colours the field as its last character says; true when the field may be saved (not empty,
// no Latin letter last).
bool CheckSymbol(QLineEdit *field);

// Judges the field on every change; `changed` gets the verdict (to enable a save button).
void watch(QLineEdit *field, std::function<void(bool acceptable)> changed = {});

// How many characters the columns of typed fields hold (the database's own lengths).
inline constexpr int personNameLength = 64;   // surname, name, patronymic of an account
inline constexpr int mentorNameLength = 32;   // of a mentor
inline constexpr int maintainerNameLength = 32; // of an accompanying person

// Gives the field the length of its column. A longer text is not cut (a pasted name keeps every
// letter the user sees): fitColumns() refuses it with a message that names the field by
// `caption` (by the caption label of the field when empty).
void limitLength(QLineEdit *field, int columnLength, const QString &caption = QString());
// The message for a text longer than its column, naming the field; empty when it fits.
// Characters are counted as the server counts them (an emoji is one).
QString tooLong(const QString &caption, const QString &text, int columnLength);
// The first field of `form` longer than its column (limitLength) is named in a Russian message
// and focused: false then, before anything is saved; true when every field fits.
bool fitColumns(QWidget *form);

}
