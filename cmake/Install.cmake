# `cmake --install B --prefix P` and the Debian package (`cpack -G DEB` in B).
# Layout: cmake/InstallLayout.cmake. The data files are installed where they
# are made (data/), the desktop's files by desktop/.
install(TARGETS Velmora velmora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Simdra LIBRARY DESTINATION ${VELMORA_INSTALL_PLUGIN_DIR})

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers <velmora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for CNC part programs")
set(CPACK_PACKAGE_DESCRIPTION
  "Velmora is a multi-document editor for CNC part programs of Heidenhain (TNC 407/426,
iTNC 530; ISO and Dialog) and Mazak EIA controls, with renumbering, coordinate checks,
Heidenhain tool tables and tool lists, machining calculators that write NC blocks,
templates, projects, RS-232 transfer to machine controls and Simdra, a simulator of
Heidenhain ISO programs. velmora-cli runs the same logic on files for scripts.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with CMAKE_INSTALL_PREFIX=/usr into a staging DESTDIR, so
# that the menu entry names /usr/bin/Velmora (desktop/CMakeLists.txt).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executables and the plug-in link, as dpkg-shlibdeps finds
# them; Qt's X11 platform plug-in is loaded at run time and comes with
# libqt6gui6. Czech texts of Qt's own dialogs and the icon theme are welcome.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, hicolor-icon-theme, fonts-dejavu-core")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackProject.cmake)
include(CPack)
