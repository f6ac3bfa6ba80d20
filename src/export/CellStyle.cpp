/*
 * Hashes a cell style consistently with its equality and maps palette colour indexes to
 * red-green-blue.
 */
#include "export/CellStyle.h"

#include <QHashFunctions>

// Every field compared by the defaulted operator== is hashed, so equal styles hash equally. An
// absent fill hashes as -1; widening to qint64 keeps every quint32 fill non-negative, so no real
// fill collides with it.
size_t qHash(const CellStyle &style, size_t seed) noexcept
{
    return qHashMulti(seed, style.bold, style.wrap, style.fontSize, style.fontColorIndex,
                      int(style.horizontal), int(style.vertical),
                      style.fillBgr ? qint64(*style.fillBgr) : qint64(-1), style.thinBorders,
                      style.rotation, style.numberFormat);
}

namespace SheetColors {

quint32 paletteRgb(int colorIndex)
{
    // The spreadsheet's standard 56-colour palette; index 1 is black, 3 red.
    static const quint32 palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
    };
    // Indexes outside 1..56 give 0, which is also the value index 1 yields, so a caller cannot
    // tell an unknown index from index 1.
    if (colorIndex < 1 || colorIndex > 56)
        return 0;
    // Palette indexes count from 1; the array from 0.
    return palette[colorIndex - 1];
}

}
