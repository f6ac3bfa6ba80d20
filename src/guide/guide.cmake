# The user instruction the file server gives out at /help7v3/: the text in doc/guide/, the pictures
# taken from the program's own windows on the demo data (scripts/guide.sh starts a database server
# of its own for that), made into index.htm and help7v3.pdf in the build folder's guide/.
add_library(kevran_guidetext STATIC guide/GuideText.h guide/GuideText.cpp)
target_include_directories(kevran_guidetext PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kevran_guidetext PUBLIC Qt6::Core)

qt_add_executable(kevran-guide guide/GuideTool.cpp)
target_link_libraries(kevran-guide PRIVATE kevran_ui kevran_guidetext)

set(KEVRAN_GUIDE_SOURCES_DIR ${PROJECT_SOURCE_DIR}/doc/guide)
set(KEVRAN_GUIDE_DIR ${CMAKE_BINARY_DIR}/guide)
file(GLOB KEVRAN_GUIDE_SOURCES CONFIGURE_DEPENDS ${KEVRAN_GUIDE_SOURCES_DIR}/*.md)
file(GLOB KEVRAN_GUIDE_DEMO_DATA CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/db/*.sql)
add_custom_command(OUTPUT ${KEVRAN_GUIDE_DIR}/index.htm ${KEVRAN_GUIDE_DIR}/help7v3.pdf
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/guide.sh $<TARGET_FILE:kevran-guide> ${CMAKE_BINARY_DIR}/db-connection.json
            ${KEVRAN_GUIDE_SOURCES_DIR} ${KEVRAN_GUIDE_DIR}
    DEPENDS kevran-guide ${PROJECT_SOURCE_DIR}/scripts/guide.sh ${PROJECT_SOURCE_DIR}/scripts/db-server.sh
            ${KEVRAN_GUIDE_SOURCES} ${KEVRAN_GUIDE_DEMO_DATA}
    COMMENT "Making the user instruction (pictures of every window on the demo data)"
    VERBATIM)
add_custom_target(kevran-guide-pages DEPENDS ${KEVRAN_GUIDE_DIR}/index.htm ${KEVRAN_GUIDE_DIR}/help7v3.pdf)

# The file server's content carries the instruction: made first, and the content tool is linked
# again whenever the instruction changes, so the file server's folder is made afresh.
add_dependencies(kevran-fileserver-content kevran-guide-pages)
target_compile_definitions(kevran-fileserver-content PRIVATE KEVRAN_GUIDE_DIR="${KEVRAN_GUIDE_DIR}")
set_property(TARGET kevran-fileserver-content APPEND PROPERTY LINK_DEPENDS
    ${KEVRAN_GUIDE_DIR}/index.htm ${KEVRAN_GUIDE_DIR}/help7v3.pdf)
