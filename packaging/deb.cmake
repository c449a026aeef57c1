# The Debian package: cpack -G DEB (scripts/dev package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q905)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Q905 maintainers <q905@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration program of the Q905 gaming keyboard")
set(CPACK_PACKAGE_DESCRIPTION "A tray program and the command-line tool q905ctl for the Q905 USB gaming keyboard:
profiles, key assignments, macros, lighting, game mode and firmware updates.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries (Qt with its xcb platform plugin, libudev, libjpeg,
# X11, XTest, xkbcommon) come from dpkg-shlibdeps; udev itself loads the rule.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "udev")
# The windows draw in DejaVu Sans or Noto Sans; Chinese text (the Chinese
# tables, typed strings and macro names) needs a CJK font through fontconfig.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/postinst ${CMAKE_CURRENT_SOURCE_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
