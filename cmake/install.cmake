# `cmake --install` and the Debian package: the game, its content, and what a desktop needs to
# list it (the desktop entry, the icon, the AppStream metainfo).
include(GNUInstallDirs)
# Installing (and packaging) takes what is built and builds nothing itself: a package made while
# the tests run must not start a build under them.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(MM_APP_ID com.metromorph.game)

install(TARGETS metromorph RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game finds this folder from its own place (<prefix>/bin -> <prefix>/share/metromorph); the
# code that builds the scenes stays behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}
        PATTERN "*.cpp" EXCLUDE PATTERN "*.hpp" EXCLUDE PATTERN "CMakeLists.txt" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MM_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${MM_APP_ID}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${MM_APP_ID}.metainfo.xml
               ${PROJECT_BINARY_DIR}/${MM_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${MM_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Metro Morph Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: a car that flies, a robot that transforms")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Metro Morph Games <support@metromorph.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian ships debug symbols apart; the package carries the stripped game.
set(CPACK_STRIP_FILES ON)
# What no library link shows: the browser opener for store pages, the fonts the widgets draw
# with, and Mesa's drivers behind libGL.
set(MM_RUNTIME_DEPENDS "xdg-utils, fonts-dejavu-core, libgl1-mesa-dri")
# The libraries' packages come from dpkg-shlibdeps (dpkg-dev), which reads them off the binary as
# built. A hand-kept list for machines without it went stale unnoticed (it lacked libopengl0 and
# libglx0, which the game links), so without the tool packaging refuses instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MM_RUNTIME_DEPENDS}")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_SHLIBDEPS)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_needs_shlibdeps.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
       "message(FATAL_ERROR \"The .deb needs dpkg-shlibdeps for its dependencies: apt-get install dpkg-dev\")\n")
endif()
include(CPack)
