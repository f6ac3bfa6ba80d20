# Workbooks: writing, reading, and the export of a list.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

target_sources(kevran_core PRIVATE
    export/SheetRange.h export/SheetRange.cpp
    export/CellStyle.h export/CellStyle.cpp
    export/Workbook.h export/Workbook.cpp
    export/XlsxReader.h export/XlsxReader.cpp
    export/SheetRow.h
    export/SheetLayout.h export/SheetLayout.cpp
    export/ExportProgress.h
    export/SheetExporter.h export/SheetExporter.cpp
    export/WriteErrors.h export/WriteErrors.cpp
)
target_link_libraries(kevran_core PUBLIC PkgConfig::XLSXWRITER PkgConfig::LIBZIP)

target_sources(kevran_ui PRIVATE
    ui/ExportRunner.h ui/ExportRunner.cpp
)
