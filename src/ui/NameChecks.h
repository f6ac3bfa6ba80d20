#pragma once

#include <QString>

#include <functional>

class QLineEdit;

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

}
