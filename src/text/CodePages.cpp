/*
 * Turns single-byte Windows code page text into QString and maps RTF font charset numbers to code
 * pages. decode reads 1251 through a full table of the upper half, and reads 1252 through a
 * 32-entry table with Latin-1 for every other byte. 65001 goes to Qt's UTF-8 decoder. Any other
 * page is tried under three converter names with QStringDecoder, and falls back to 1252 when none
 * of them exists. ofCharset is a fixed lookup with 0 for every charset it does not list.
 */
#include "CodePages.h"

#include <QStringDecoder>

namespace {

// Upper halves (0x80..0xFF) of the two code pages announcements are written in. They are
// tabled here rather than asked of QStringDecoder, which knows them only when Qt has ICU.
constexpr char16_t Cp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// 0xA0..0xFF of 1252 are Latin-1; only this row differs.
constexpr char16_t Cp1252Row80[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Only bytes 0x80..0x9F are looked up. Every other byte keeps its own value as the code unit, for
// example 0x41 gives 'A' and 0xE9 gives U+00E9, because Latin-1 and Unicode agree there.
QString decodeCp1252(QByteArrayView bytes)
{
    QString out;
    // Each byte gives exactly one UTF-16 unit, so the output has the input's length.
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        out += QChar(u >= 0x80 && u < 0xA0 ? Cp1252Row80[u - 0x80] : char16_t(u));
    }
    return out;
}

} // namespace

QString CodePages::decode(QByteArrayView bytes, int codePage)
{
    if (codePage == 1251) {
        QString out;
        out.reserve(bytes.size());
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            // Bytes below 0x80 stay ASCII. Any other byte indexes the table at u - 0x80, so 0xC0
            // reads entry 0x40.
            out += QChar(u < 0x80 ? char16_t(u) : Cp1251High[u - 0x80]);
        }
        return out;
    }
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (codePage != 1252) {
        // Other code pages only where Qt carries a converter for them (ICU builds).
        const QByteArray number = QByteArray::number(codePage);
        // For codePage 866 this tries "windows-866", then "cp866", then "ibm-866", and the first
        // valid decoder wins. A fresh decoder is made on each call, so no state carries from one
        // call to the next.
        for (const char *prefix : {"windows-", "cp", "ibm-"}) {
            const QByteArray name = prefix + number;
            QStringDecoder decoder(name.constData());
            if (decoder.isValid())
                return decoder.decode(bytes);
        }
    }
    // Reached for 1252 and for any page Qt cannot convert, so an unknown page still gives text,
    // with its upper bytes read as 1252.
    return decodeCp1252(bytes);
}

int CodePages::ofCharset(int charset)
{
    // A charset not listed here returns 0, and the RTF reader then keeps the document's \ansicpg
    // for that font rather than store a page.
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return 0;
    }
}
