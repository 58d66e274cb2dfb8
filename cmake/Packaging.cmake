# Installation and the Debian packages (CPack):
#   sorvana-fraesen       the program, its help file, start script, desktop entry, icon
#   sorvana-fraesen-demo  DEMO: simulated sensor library and box simulator, demo start script
# Layout: /usr/lib/sorvana-fraesen/ holds the program and the help file beside it;
# /usr/bin/sorvana-fraesen starts it with a program folder in the user's home.

include(GNUInstallDirs)
set(sorvana_libexec lib/sorvana-fraesen)

install(TARGETS sorvana-fraesen RUNTIME DESTINATION ${sorvana_libexec} COMPONENT program)
install(FILES ${SORVANA_HELP_FILE} DESTINATION ${sorvana_libexec} COMPONENT program)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/sorvana-fraesen.sh DESTINATION bin RENAME sorvana-fraesen
        COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sorvana-fraesen.desktop DESTINATION share/applications COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sorvana-fraesen.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.Debian DESTINATION share/doc/sorvana-fraesen COMPONENT program)

install(TARGETS kelvrin_sim
        LIBRARY DESTINATION ${sorvana_libexec}/demo COMPONENT demo
        RUNTIME DESTINATION ${sorvana_libexec}/demo COMPONENT demo)
install(TARGETS velmora-sim RUNTIME DESTINATION ${sorvana_libexec}/demo COMPONENT demo)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/demo/Sorvana_Fräsen.ini" DESTINATION ${sorvana_libexec}/demo
        COMPONENT demo)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/sorvana-fraesen-demo.sh DESTINATION bin RENAME sorvana-fraesen-demo
        COMPONENT demo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/sorvana-fraesen-demo.desktop DESTINATION share/applications
        COMPONENT demo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sorvana-fraesen)
set(CPACK_PACKAGE_VENDOR "Tarvenik Messtechnik GmbH")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}.0")
set(CPACK_PACKAGE_CONTACT "Tarvenik Messtechnik GmbH <service@tarvenik.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL program demo)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarvenik.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME sorvana-fraesen)
# The toolkit's German texts (file dialogs, entry fields).
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION
    "Digital position readout for manual milling machines\nShows the positions of X, Y, Z and the rotary axis B in large digits, read from a serial\nmeasuring box or a USB unit through the maker's sensor library. German user interface\nand German help (F1).")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME sorvana-fraesen-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "sorvana-fraesen (= ${PROJECT_VERSION}.0)")
set(CPACK_DEBIAN_DEMO_DESCRIPTION
    "DEMO of Sorvana Fräsen with simulated measuring units, not for the machine\nA simulated USB unit (stand-in sensor library) and a simulated serial measuring box for\ntrying the program without a machine. Start it with sorvana-fraesen-demo.")
include(CPack)

# The packages, unpacked into a scratch root: the installed program answers --version and
# finds its help file. Needs the Debian package tools.
find_program(DPKG_DEB_EXECUTABLE dpkg-deb)
if(DPKG_DEB_EXECUTABLE AND SORVANA_TESTS)
  add_test(NAME package_deb
           COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-package.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package_deb PROPERTIES TIMEOUT 600 LABELS package)
endif()
