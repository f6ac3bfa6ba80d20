#pragma once

#include <QString>

// Searches by a part of a surname: the typed text, trimmed, is bound as a parameter of a LIKE
// whose statement names '!' as its escape character (the same under every sql_mode, unlike the
// backslash), so "%", "_" and "!" match themselves and nothing typed becomes SQL.
namespace SearchText {

// The text as a LIKE operand that matches itself: "%", "_" and "!" are escaped with "!".
QString likeEscaped(const QString &text);
// "%" + likeEscaped(text) + "%": the text anywhere in the value.
QString containing(const QString &text);

}
