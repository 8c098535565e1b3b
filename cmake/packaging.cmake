# The Debian package: `cpack -G DEB` in the build folder (or the "package" target) puts the
# installed tree under /usr. Library dependencies come from dpkg-shlibdeps; the plug-ins and the
# font the editor loads at run time are named by hand, since no linker sees them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME atelion)
set(CPACK_PACKAGE_VENDOR Atelion)
set(CPACK_PACKAGE_CONTACT "Atelion developers <atelion@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration editor for small industrial operator panels")
set(CPACK_PACKAGE_DESCRIPTION
  "Atelion designs the pages of small operator panels, binds them to PLC registers and bits, \
compiles the project into a download image and sends it to the panel over a serial port. \
It ships the Qt editor (atelion) and the command line program (atelion-cli).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6svg6, fonts-arphic-uming")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
