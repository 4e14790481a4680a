# What Debian's packaging rules ask of a package beside the programs: a
# copyright file in the machine-readable format, a changelog and a manual
# page for each program, compressed as dpkg expects (gzip -9n, no name or
# time stamp inside, so the same sources give the same package).

# The package's contact, in the changelog (dist/changelog) too.
set(GAME_MAINTAINER "Zorvel Keep developers <zorvel@quillon50.net>")

set(DEBIAN_DOCS_DIR ${CMAKE_BINARY_DIR}/debian)
set(GAME_FONTS_TXT ${GAME_DATA_TREE}/Common/FONTS.txt)
file(GLOB GAME_FONT_COPYRIGHTS ${GAME_DATA_TREE}/Common/LICENSE-*.txt)
add_custom_command(OUTPUT ${DEBIAN_DOCS_DIR}/copyright
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DEBIAN_DOCS_DIR}
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/debian_copyright.sh ${CMAKE_SOURCE_DIR}/dist/copyright
          ${GAME_FONTS_TXT} ${DEBIAN_DOCS_DIR}/copyright
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/debian_copyright.sh ${CMAKE_SOURCE_DIR}/dist/copyright
          ${GAME_FONTS_TXT} ${GAME_FONT_COPYRIGHTS}
  COMMENT "Writing the package's copyright file")

# Compressed copies: SOURCE (in the source tree) to NAME.gz in the build's
# debian/ folder.
set(DEBIAN_COMPRESSED)
function(DebianCompressed source name)
  set(copy ${DEBIAN_DOCS_DIR}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${source} ${copy}
    COMMAND gzip -9nf ${copy}
    DEPENDS ${CMAKE_SOURCE_DIR}/${source}
    COMMENT "Compressing ${name}")
  set(DEBIAN_COMPRESSED ${DEBIAN_COMPRESSED} ${copy}.gz PARENT_SCOPE)
endfunction()
# A package that is its own upstream (a version without a Debian revision)
# keeps its Debian changelog as changelog.gz.
DebianCompressed(dist/changelog changelog)
DebianCompressed(dist/zorvel.6 zorvel.6)
DebianCompressed(dist/zorvel-server.6 zorvel-server.6)
add_custom_target(debian_docs ALL DEPENDS ${DEBIAN_DOCS_DIR}/copyright ${DEBIAN_COMPRESSED})

install(FILES ${DEBIAN_DOCS_DIR}/copyright ${DEBIAN_DOCS_DIR}/changelog.gz DESTINATION ${GAME_DOC_DIR})
install(FILES ${DEBIAN_DOCS_DIR}/zorvel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The server's page goes with the server, when this build has one.
function(InstallScoreServerManual)
  if(TARGET zorvel-server)
    install(FILES ${DEBIAN_DOCS_DIR}/zorvel-server.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL InstallScoreServerManual)
