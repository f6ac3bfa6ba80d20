#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Horizontal alignment, numbered as the sheet layouts state it (3 = centre).
enum class HAlign { General = 1, Left = 2, Centre = 3, Right = 4 };
// Vertical alignment, numbered as the sheet layouts state it (1 = top, 2 = centre).
enum class VAlign { Top = 1, Centre = 2, Bottom = 3 };

// The look of one cell as the workbook model keeps it. Defaults are the sheet's defaults.
struct CellStyle
{
    bool bold = false;
    bool wrap = false;
    double fontSize = 0;     // 0 = the workbook's default size
    int fontColorIndex = 0;  // 0 = automatic; 3 = red (the spreadsheet's colour palette)
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    std::optional<quint32> fillBgr; // 24-bit blue-green-red, as the sheet layouts state colours
    bool thinBorders = false;       // thin continuous line on all four edges
    int rotation = 0;               // degrees; 90 reads upwards
    QString numberFormat;           // the spreadsheet's number format ("0\".\""); empty = general

    bool isDefault() const { return *this == CellStyle(); }
    bool operator==(const CellStyle &other) const = default;
};

size_t qHash(const CellStyle &style, size_t seed = 0) noexcept;

namespace SheetColors {

// 24-bit blue-green-red (12829635) to red-green-blue (0xC3C3C3): the one place that swaps.
constexpr quint32 bgrToRgb(quint32 bgr)
{
    return ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
}

// Red-green-blue of a colour index of the standard 56-colour palette; 0 (black) when unknown.
quint32 paletteRgb(int colorIndex);

constexpr quint32 inactiveRowGrey = 12829635; // 0xC3C3C3, blue-green-red

}
