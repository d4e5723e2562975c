# The Debian package (scripts/package): the game in /usr/games, its data in
# /usr/share/games/bloomlight (found from the program's folder as
# ../share/games/bloomlight), the stage tool beside it, a desktop entry, the
# icons and the manual pages. Made with CPack's DEB generator.
#
# BLOOMLIGHT_PACKAGE_ASSETS names a folder scripts/package fills with what
# the built programs draw and print: icons/<N>x<N>/bloomlight.png,
# man/bloomlight.6.gz, man/bloomlight-stage.6.gz, doc/changelog.gz, doc/copyright.
if(NOT BLOOMLIGHT_DESKTOP OR NOT TARGET bloomlight-stage)
  return()
endif()
set(BLOOMLIGHT_PACKAGE_ASSETS "" CACHE PATH "icons, manual pages and documents made by scripts/package")

include(GNUInstallDirs)
install(TARGETS bloomlight RUNTIME DESTINATION games)
install(TARGETS bloomlight-stage RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/games/bloomlight)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bloomlight.desktop DESTINATION share/applications)
if(BLOOMLIGHT_PACKAGE_ASSETS)
  set(assets ${BLOOMLIGHT_PACKAGE_ASSETS})
  file(GLOB icon_sizes LIST_DIRECTORIES true RELATIVE ${assets}/icons ${assets}/icons/*)
  foreach(size IN LISTS icon_sizes)
    install(FILES ${assets}/icons/${size}/bloomlight.png DESTINATION share/icons/hicolor/${size}/apps)
  endforeach()
  install(FILES ${assets}/man/bloomlight.6.gz ${assets}/man/bloomlight-stage.6.gz DESTINATION share/man/man6)
  install(FILES ${assets}/doc/changelog.gz ${assets}/doc/copyright DESTINATION share/doc/bloomlight)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bloomlight)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "Bloomlight developers <bloomlight@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-mixing puzzle game with a level editor")
set(CPACK_PACKAGE_DESCRIPTION "Bloomlight is a puzzle on a 10 x 10 board. Source blocks put colour onto
the board, rays of light are turned by mirrors, and where colours meet
they mix on the colour wheel. Every target block wants one colour; when
that colour reaches it, it blooms into a flower. Swap and turn blocks
until every flower blooms.

The same program holds the level editor, and bloomlight-stage converts,
checks and plays stage files on the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GUI's font; xdg-open hands addresses to the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
