# The Debian package: `cpack -G DEB` in the build folder, or `make package`.
# Its version is the project's; the libraries it needs come from
# dpkg-shlibdeps, the rest is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zifferon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zifferon")
set(CPACK_PACKAGE_CONTACT "Zifferon maintainers <maintainers@users.noreply.c-seed-fcbdf9b1.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number pre-printed forms on an ordinary printer")
# Kept under 80 columns a line, as Debian's tools show it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Zifferon prints running numbers on pre-printed blank forms such as"
  "receipts, tickets and invoices. Numbering texts like 000000 are laid on an"
  "image of the page; every printed page carries every value, one larger than"
  "on the page before, with its leading zeros kept. Runs of up to 10000 pages"
  "go to CUPS in jobs of ten pages or as one job. Layouts are kept in .zif"
  "files."
  ""
  "The package holds the window, zifferon, and the command-line tool"
  "zifferon-batch, which checks, composes, prints and exports the same"
  "layouts without a display.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layouts' usual face "Arial" resolves to Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Printing needs a scheduler, but export and check run without one; without
# Qt's Russian catalogue the standard dialogs fall back to English, and
# without the image plugins a TIFF form image cannot be shown.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, qt6-translations-l10n, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build keeps its debug information; the package does not need it, nor
# the sections Debian strips.
set(CPACK_ZIFFERON_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStrip.cmake)
# Directories as Debian makes them, whatever the umask of the one packing.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
