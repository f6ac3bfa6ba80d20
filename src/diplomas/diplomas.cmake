# Diplomas drawn on templates from the centre's file server, and their journal.
# Drawing, fetching and the run need no widget, so tests and benchmarks call them directly.
target_sources(kevran_core PRIVATE
    diplomas/DiplomaTemplates.h diplomas/DiplomaTemplates.cpp
    diplomas/DiplomaLayout.h diplomas/DiplomaLayout.cpp
    diplomas/TemplateFetcher.h diplomas/TemplateFetcher.cpp
    diplomas/DiplomaRun.h diplomas/DiplomaRun.cpp
    diplomas/DiplomaListModel.h diplomas/DiplomaListModel.cpp
)
target_link_libraries(kevran_core PUBLIC Qt6::Network)

target_sources(kevran_ui PRIVATE
    diplomas/DiplomaWindows.cpp
    diplomas/UnitCreateDiplom.h diplomas/UnitCreateDiplom.cpp
    diplomas/UnitCreateDiplomJournal.h diplomas/UnitCreateDiplomJournal.cpp
)

# The file server's content for the demo and the tests: template artwork, help pages, the
# user instruction and methodology materials, drawn by the project itself.
# Its templates are the rows of DiplomaTemplates.
qt_add_executable(kevran-fileserver-content diplomas/FileServerContent.cpp
    diplomas/DiplomaTemplates.h diplomas/DiplomaTemplates.cpp)
target_include_directories(kevran-fileserver-content PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kevran-fileserver-content PRIVATE Qt6::Gui)
