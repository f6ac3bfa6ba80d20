# What a package of the program holds, and how CPack makes it (scripts/package.sh runs it): the
# program in /usr/bin, its desktop entry, icon, AppStream description and manual page, as a Debian
# package and as an RPM package for the rpm-based distributions. Dependencies are worked out from
# the binary (dpkg-shlibdeps, rpm's own dependency generator), so the package manager pulls in Qt
# and the MariaDB client; nothing the distribution ships is bundled.
include(GNUInstallDirs)

set(KEVRAN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KEVRAN_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(KEVRAN_APPSTREAM_ID example.kevran.arm)

install(TARGETS kevran-arm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Qt's project setup gives installed programs an RPATH beside them ($ORIGIN/../lib); the packaged
# program takes Qt and every other library from the system's own folders.
set_target_properties(kevran-arm PROPERTIES INSTALL_RPATH "")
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

set(CPACK_GENERATOR DEB RPM)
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

# --- RPM package (ALT, RED OS, ROSA and other rpm-based systems) ---
# Built on the distribution it is meant for (scripts/package.sh there): the library dependencies
# rpm finds in the binary then name that distribution's Qt and MariaDB client.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
# The licence of packaging/copyright (the project's own, not an SPDX one; packaging/rpmlint.toml).
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-proprietary")
set(CPACK_RPM_PACKAGE_URL "https://kevran.example/")
set(CPACK_RPM_PACKAGE_GROUP "Education")
set(CPACK_RPM_PACKAGE_SUMMARY "Рабочее место школьного координатора центра «Кевран»")
set(CPACK_RPM_PACKAGE_DESCRIPTION "Настольная программа, с которой школьный координатор образовательного центра
«Кевран» регистрирует обучающихся, проводит школьный этап олимпиады, готовит
заявки и дипломы и выгружает списки в электронные таблицы, работая с сервером
MariaDB центра. Интерфейс программы на русском языке.")
# rpmbuild writes the Packager tag from the first macro. The links under /usr/lib/.build-id serve
# the distribution's own debug-information packages, of which this package has none.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _build_id_links none")
# Installed where the desktop entry and the manual page expect it, not elsewhere.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
# The folders of the system (/usr/share/icons/hicolor/… and the like) belong to the system's own
# packages; this package owns only its files and its documentation folder.
set(kevran_rpm_system_dirs
    ${CMAKE_INSTALL_PREFIX}/share/applications
    ${CMAKE_INSTALL_PREFIX}/share/metainfo
    ${CMAKE_INSTALL_PREFIX}/share/icons
    ${CMAKE_INSTALL_PREFIX}/share/icons/hicolor
    ${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable
    ${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps
    ${CMAKE_INSTALL_PREFIX}/share/man
    ${CMAKE_INSTALL_PREFIX}/share/man/man1)
foreach(size IN LISTS KEVRAN_ICON_SIZES)
    list(APPEND kevran_rpm_system_dirs
        ${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${size}x${size}
        ${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/${size}x${size}/apps)
endforeach()
string(REPLACE "${CMAKE_INSTALL_PREFIX}" "${CPACK_PACKAGING_INSTALL_PREFIX}" kevran_rpm_system_dirs "${kevran_rpm_system_dirs}")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION ${kevran_rpm_system_dirs})
set(CPACK_RPM_USER_FILELIST
    "%doc ${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/kevran-arm/changelog.gz"
    "%license ${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/kevran-arm/copyright")
# The database driver is a Qt plugin, which rpm cannot see from the binary either. Built on an
# rpm-based system, the package requires the system's package that holds the plugin; elsewhere
# (a trial build on Debian) it requires the plugin file itself. KEVRAN_RPM_QT_MYSQL_REQUIRES
# names the requirement outright.
find_file(KEVRAN_QT_MYSQL_PLUGIN NAMES libqsqlmysql.so
    PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/sqldrivers NO_DEFAULT_PATH)
set(kevran_qt_mysql_plugin ${KEVRAN_QT_MYSQL_PLUGIN})
set(kevran_qt_mysql_requires ${kevran_qt_mysql_plugin})
find_program(KEVRAN_RPM rpm)
if(KEVRAN_RPM AND kevran_qt_mysql_plugin)
    execute_process(COMMAND ${KEVRAN_RPM} -qf --qf "%{NAME}" ${kevran_qt_mysql_plugin}
        RESULT_VARIABLE owner_result OUTPUT_VARIABLE owner ERROR_QUIET)
    if(owner_result EQUAL 0 AND owner MATCHES "^[A-Za-z0-9._+-]+$")
        set(kevran_qt_mysql_requires ${owner})
    endif()
endif()
set(KEVRAN_RPM_QT_MYSQL_REQUIRES "" CACHE STRING
    "What the RPM package requires for the Qt MySQL/MariaDB driver: a package name or the plugin's path (empty: worked out)")
if(NOT KEVRAN_RPM_QT_MYSQL_REQUIRES STREQUAL "")
    set(kevran_qt_mysql_requires ${KEVRAN_RPM_QT_MYSQL_REQUIRES})
elseif(NOT kevran_qt_mysql_requires)
    # Not installed here: the package requires the file where this Qt looks for the driver.
    set(kevran_qt_mysql_requires ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/sqldrivers/libqsqlmysql.so)
    message(WARNING "The Qt MySQL driver is not installed (${kevran_qt_mysql_requires}); the program cannot connect "
        "without it. Install it, or name the RPM package's requirement with -DKEVRAN_RPM_QT_MYSQL_REQUIRES=<package>.")
endif()
set(CPACK_RPM_PACKAGE_REQUIRES "${kevran_qt_mysql_requires}")
# The project's changelog (Debian's format) in rpm's format, each entry under its version.
include(${CMAKE_CURRENT_LIST_DIR}/RpmChangelog.cmake)
kevran_rpm_changelog(${KEVRAN_PACKAGING_OUT}/changelog ${KEVRAN_PACKAGING_OUT}/rpm-changelog
    ${CPACK_RPM_PACKAGE_RELEASE})
set(CPACK_RPM_CHANGELOG_FILE ${KEVRAN_PACKAGING_OUT}/rpm-changelog)

include(CPack)
