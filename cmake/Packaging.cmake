# What a Debian package of the program holds, and how CPack makes it (scripts/package.sh runs
# it): the program in /usr/bin, its desktop entry, icon, AppStream description and manual page.
# Dependencies are worked out from the binary by dpkg-shlibdeps, so the package manager pulls in
# Qt and the MariaDB client; nothing Debian ships is bundled.
include(GNUInstallDirs)

set(KEVRAN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KEVRAN_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(KEVRAN_APPSTREAM_ID example.kevran.arm)

install(TARGETS kevran-arm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KEVRAN_PACKAGING_DIR}/kevran-arm.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KEVRAN_PACKAGING_DIR}/kevran-arm.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The version goes into the AppStream release, the manual page and the changelog.
configure_file(${KEVRAN_PACKAGING_DIR}/${KEVRAN_APPSTREAM_ID}.metainfo.xml
    ${KEVRAN_PACKAGING_OUT}/${KEVRAN_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${KEVRAN_PACKAGING_DIR}/kevran-arm.1 ${KEVRAN_PACKAGING_OUT}/kevran-arm.1 @ONLY)
configure_file(${KEVRAN_PACKAGING_DIR}/changelog ${KEVRAN_PACKAGING_OUT}/changelog @ONLY)
install(FILES ${KEVRAN_PACKAGING_OUT}/${KEVRAN_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KEVRAN_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kevran-arm)

# The icon drawn at the usual sizes and the manual page and changelog compressed as Debian wants
# them (gzip -9n: no name, no time stamp, so the bytes repeat). rsvg-convert comes with
# scripts/install-deps.sh; without it a package would have no bitmap icons, so it is required.
find_program(KEVRAN_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KEVRAN_GZIP gzip REQUIRED)
set(KEVRAN_ICON_SIZES 16 22 24 32 48 64 128 256)
set(package_files)
foreach(size IN LISTS KEVRAN_ICON_SIZES)
    set(png ${KEVRAN_PACKAGING_OUT}/icons/${size}x${size}/kevran-arm.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${KEVRAN_PACKAGING_OUT}/icons/${size}x${size}
        COMMAND ${KEVRAN_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KEVRAN_PACKAGING_DIR}/kevran-arm.svg
        DEPENDS ${KEVRAN_PACKAGING_DIR}/kevran-arm.svg VERBATIM)
    list(APPEND package_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(name kevran-arm.1 changelog)
    add_custom_command(OUTPUT ${KEVRAN_PACKAGING_OUT}/${name}.gz
        COMMAND ${KEVRAN_GZIP} -9nfk ${KEVRAN_PACKAGING_OUT}/${name}
        DEPENDS ${KEVRAN_PACKAGING_OUT}/${name} VERBATIM)
    list(APPEND package_files ${KEVRAN_PACKAGING_OUT}/${name}.gz)
endforeach()
add_custom_target(kevran-package-files ALL DEPENDS ${package_files})
install(FILES ${KEVRAN_PACKAGING_OUT}/kevran-arm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KEVRAN_PACKAGING_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kevran-arm)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kevran-arm)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Образовательный центр «Кевран»")
set(CPACK_PACKAGE_CONTACT "Образовательный центр «Кевран» <info@kevran.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Образовательный центр «Кевран» <info@kevran.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kevran.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The driver of the database is a Qt plugin, which dpkg-shlibdeps cannot see from the binary.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-mysql")
# Russian texts of Qt's own buttons and dialogs; the Wayland platform for such desktops.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workstation of the school coordinator of the Kevran centre")
set(CPACK_PACKAGE_DESCRIPTION "The desktop client with which a school coordinator of the
educational centre Kevran registers pupils, runs the school stage of the
olympiad, prepares applications and diplomas and exports lists to
spreadsheets, over the centre's MariaDB server. The interface is in Russian.")
include(CPack)
