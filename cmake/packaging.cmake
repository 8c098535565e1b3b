# The Debian package: `cpack -G DEB` in the build folder (or the "package" target) puts the
# installed tree under /usr. Library dependencies come from dpkg-shlibdeps; the plug-ins and the
# font the editor loads at run time are named by hand, since no linker sees them.
set(ATELION_MAINTAINER "Atelion maintainers <support@atelion.example.org>" CACHE STRING
    "Maintainer of the Debian package (name <address>), as the README names it")

# The package's changelog starts with the release being built; its version is the project's.
file(STRINGS ${CMAKE_SOURCE_DIR}/data/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^atelion \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog begins with \"${changelog_head}\"; its newest entry "
                      "must be the release ${PROJECT_VERSION} set in CMakeLists.txt")
endif()

# Debian's documentation folder: the machine-readable copyright and the changelog, compressed
# without a time stamp so that two builds give the same bytes.
set(changelog_gz ${CMAKE_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
  COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/data/debian/changelog
          ${changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/debian/changelog
  COMMENT "Compressing the package changelog"
  VERBATIM)
add_custom_target(atelion_package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/atelion)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME atelion)
set(CPACK_PACKAGE_VENDOR Atelion)
set(CPACK_PACKAGE_CONTACT "${ATELION_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration editor for small industrial operator panels")
# Lines of at most 80 columns: Debian's tools show the description as it is written.
set(CPACK_PACKAGE_DESCRIPTION
  "Atelion designs the pages of small operator panels that sit beside a PLC:
texts, registers, lamps, trends, bars, pictures, function keys and shapes,
bound to the PLC's registers and bits. It compiles the project into a
download image and sends it to the panel over a serial port, and replaces
the panel's firmware through its bootloader.

The package holds the Qt editor (atelion), the command line program for
scripts and production lines (atelion-cli) and the panel simulator
(atelion-sim).")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://atelion.example.org)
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
