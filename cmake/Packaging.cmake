# The Debian package of the two programs: `cpack -G DEB` in a build folder, or
# scripts/package.sh. Dependencies are declared by hand (the Qt 6 runtime of the
# build's version or later, the IPA fonts the forms and prints are laid out for, and
# the CUPS client that prints), so a package from a sanitizer build still says the same.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karuten)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "karuten")
set(CPACK_PACKAGE_CONTACT "karuten developers <karuten@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "成績処理『カルテン』: grade records of a junior high school")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Rosters, raw scores of fifteen tests in nine subjects, totals, ranks, deviation\n"
       "values, printed class lists and parents' sheets, text exchange and backups, on\n"
       "the data files schools already hold. Includes karuten-cli for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(qt_min "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6"
    "libqt6core6 (>= ${qt_min}), libqt6gui6 (>= ${qt_min}), libqt6widgets6 (>= ${qt_min})"
    "libqt6printsupport6 (>= ${qt_min}), libqt6network6 (>= ${qt_min}), qt6-qpa-plugins"
    "fonts-ipafont-gothic, fonts-ipafont-mincho, cups-client")
# The Excel export's library, where this build has the export.
if(XLSXWRITER_FOUND)
  list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "libxlsxwriter4")
endif()
list(JOIN CPACK_DEBIAN_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
