#pragma once

#include <QByteArrayView>
#include <QString>

// Single-byte text of the Windows code pages that announcements are saved in.
namespace CodePages {

// 1251 and 1252 from tables of our own; others where Qt has a converter, else as 1252.
QString decode(QByteArrayView bytes, int codePage);

// The code page behind a font's \fcharset; 0 for ANSI and default charsets, which follow
// \ansicpg.
int ofCharset(int charset);

}
