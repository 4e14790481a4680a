# Installing the game for everyone, and its Debian package.
#
#   cmake --install build --prefix P     the game, its data and desktop files,
#                                        the score server and its systemd unit
#   cd build && cpack -G DEB             zorvel_<version>_<arch>.deb
#
# The game goes where Debian puts games (P/games, P/share/games; see
# GAME_INSTALL_BINDIR in CMakeLists.txt). The data tree is installed as
# shipped, read-only data; the game writes the player's files under
# ~/.local/share/zorvel/ instead (platform/files.h).

set(GAME_APP_ID net.quillon50.zorvelkeep)
# The data tree as the run folder has it: the committed files, with the ones
# generated in the build folder over them.
set(GAME_DATA_TREE ${CMAKE_SOURCE_DIR}/data/Files)

# The desktop icon, drawn by the data generator at the sizes desktops use.
set(GAME_ICON_SIZES 64 128 256)
set(GAME_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(GAME_ICONS)
foreach(size ${GAME_ICON_SIZES})
  list(APPEND GAME_ICONS ${GAME_ICON_DIR}/${size}x${size}/apps/${GAME_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${GAME_ICONS}
  COMMAND make_data --icons ${GAME_ICON_DIR} ${GAME_DATA_TREE}/Common ${GAME_APP_ID}
  DEPENDS make_data
  COMMENT "Drawing the desktop icons")
add_custom_target(game_icons ALL DEPENDS ${GAME_ICONS})

install(TARGETS zorvel RUNTIME DESTINATION ${GAME_INSTALL_BINDIR})
foreach(tree ${GAME_DATA_TREE} ${GENERATED_ROOT})
  install(DIRECTORY ${tree}/ DESTINATION ${GAME_DATA_INSTALL_DIR}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    PATTERN "Setup.ini*" EXCLUDE PATTERN "Debug.txt" EXCLUDE PATTERN "nuscores.dat*" EXCLUDE
    PATTERN "crash.dat" EXCLUDE PATTERN "*.tmp" EXCLUDE)
endforeach()
install(FILES dist/${GAME_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${GAME_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${GAME_ICON_SIZES})
  install(FILES ${GAME_ICON_DIR}/${size}x${size}/apps/${GAME_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
set(GAME_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorvel)
file(GLOB GAME_FONT_LICENCES ${GAME_DATA_TREE}/Common/LICENSE-*.txt)
install(FILES README.md ${GAME_DATA_TREE}/Common/FONTS.txt ${GAME_FONT_LICENCES}
  DESTINATION ${GAME_DOC_DIR})
# The copyright file, changelog and manual pages as Debian expects them.
include(cmake/debian_docs.cmake)

# The score server, when this build has one (its target may be defined after
# this file is read), with its systemd unit. The unit names the program by
# its installed path, known only when installing (cpack installs under
# /usr), so it is written then.
function(InstallScoreServer)
  if(TARGET zorvel-server)
    install(TARGETS zorvel-server RUNTIME DESTINATION ${GAME_INSTALL_BINDIR})
    set(unit ${CMAKE_BINARY_DIR}/dist/zorvel-server.service)
    install(CODE "
      set(ZORVEL_SERVER_BIN \"\${CMAKE_INSTALL_PREFIX}/${GAME_INSTALL_BINDIR}/zorvel-server\")
      configure_file(\"${CMAKE_SOURCE_DIR}/dist/zorvel-server.service.in\" \"${unit}\" @ONLY)")
    install(FILES ${unit} DESTINATION lib/systemd/system)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL InstallScoreServer)

# The package. Shared-library dependencies come from the binaries
# themselves; OpenAL and the fallback font are loaded only when present.
set(CPACK_PACKAGE_NAME zorvel)
set(CPACK_PACKAGE_VENDOR "Quillon 50")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-screen arcade platform game")
set(CPACK_PACKAGE_DESCRIPTION "Zorvel Keep is a single-screen arcade platform game: walk, hop and hover,
ride lifts, collect every gem, dodge fire and blinking hazards and beat
the air supply. Controls can be redefined for keyboard and joysticks,
and the best scores are kept in a local high-score table.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GAME_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libopenal1, fonts-dejavu-core")
include(CPack)

# The install test: into a temporary prefix made read-only, then runs of the
# installed game that must write only into the player's folder. The score
# file it hands the game is made fresh by the game's own writer.
add_executable(score_fixture tests/install/score_fixture.cpp)
target_link_libraries(score_fixture PRIVATE engine platform_headless)
add_test(NAME InstallTest.ReadOnlyPrefixAndPackage
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(InstallTest.ReadOnlyPrefixAndPackage PROPERTIES TIMEOUT 300)
