#pragma once

#include <QByteArray>

class QTextDocument;

// Reads the small subset of RTF that announcements are written in into a QTextDocument:
// \ansicpg code pages with \'xx escapes, \uN with its fallback, \par and \line, bold, italic,
// underline, font size and the colour table. Unknown control words and destinations are
// skipped. Broken input never crashes: whatever could be read is shown.
// Input that does not start with "{\rtf" is shown as plain text.
namespace RtfReader {
void load(const QByteArray &rtf, QTextDocument *document);
}
