# Installing the program and packing it as a .deb (scripts/package).
#
# cmake --install lays out <prefix>/lib/orvek-driver/ (the program folder: executables, shared
# libraries, data, skins, BurnTool/), links in <prefix>/bin/, the desktop entry, AppStream data,
# icons, the udev rule, manual pages and the bash completion; the folders add their own files.

# ---- the commands on the search path: relative links into the program folder ----
# The program finds its folder from /proc/self/exe, which names the link's target.
set(_links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${_links})
foreach(_command orvek-driver orvekctl)
  file(CREATE_LINK ../${ORVEK_INSTALL_PROGRAM_DIR}/${_command} ${_links}/${_command} SYMBOLIC)
  install(FILES ${_links}/${_command} DESTINATION bin)
endforeach()

# ---- the Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvek-driver)
set(CPACK_PACKAGE_VERSION ${ORVEK_SOFTWARE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "ORVEK Driver developers <driver@orvek.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration program for ORVEK gaming mice")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvek.example/")
# CPack puts the summary on the first line and indents this text below it (an empty line
# becomes the " ." of a paragraph break).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ORVEK Driver sets up ORVEK gaming mice, wired or through their 2.4 GHz
receiver: DPI stages and colours, report rate, debounce, lift-off, sleep,
button functions, macros, text snippets, lighting and four profiles with XML
import and export. It pairs receivers and updates the firmware.

orvekctl reaches every setting from the command line, with JSON output.

The package's udev rule gives the user at the seat access to the mice and
receivers; it applies as soon as the package is installed.")
# Libraries are found from the binaries (dpkg-shlibdeps); the rest is what the program starts
# or draws with: the Chinese interface's fonts, xdg-open for web pages, zenity as the file
# dialog where no desktop portal runs, pkexec for an elevated flashing tool.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity, pkexec")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/data/package/postinst
  ${PROJECT_SOURCE_DIR}/data/package/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
