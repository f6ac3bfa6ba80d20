#include "export/XlsxReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes at all: the reader must answer true or false, never crash or leak.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    XlsxReader reader;
    if (reader.openData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        for (int row = 1; row <= qMin(reader.rowCount(), 50); ++row)
            for (int column = 1; column <= qMin(reader.columnCount(), 20); ++column) {
                reader.cell(row, column);
                reader.cellStyle(row, column);
                reader.columnWidth(column);
            }
    } else if (reader.errorString().isEmpty()) {
        __builtin_trap(); // a refusal always says why
    }
    // The way an import reads: two columns down to the first empty name.
    XlsxReader import;
    import.setImportScope(2);
    if (import.openData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        for (int row = 1; row <= qMin(import.rowCount(), 50); ++row)
            import.cell(row, 1);
    } else if (import.errorString().isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
