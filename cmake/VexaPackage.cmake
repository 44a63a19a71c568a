# `cpack` in the build folder makes a Debian package of the install layout.
# Its dependencies come from the shared libraries the programs and libraries
# link (dpkg-shlibdeps), not from a list kept here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vexa-registration)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quintarbel Demo Software")
set(CPACK_PACKAGE_CONTACT "Vexa registration maintainers <registration@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "product registration wizard, a demo product and the maker's receiver")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop wizard that registers a product with its maker by Internet,
modem or a printed form. It comes with a demo product, whose menu entry
is Complete Registration, and vexa_receiver, the receiver a maker runs
to collect registrations.")
# Staged through DESTDIR, so that the install step sees the real prefix,
# which the menu entry names.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries live in a private folder that dpkg-shlibdeps would not search.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}/libs/wirex;${PROJECT_BINARY_DIR}/libs/vexalb32")
# Opening the thank-you page's link needs a browser opener, not a library.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
