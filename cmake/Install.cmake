# What `cmake --install` puts under the prefix, and the Debian package made of it (cpack -G DEB):
#   bin/                      the programs
#   share/lotfill/            the content: data assets and levels (ContentLocation finds it)
#   share/applications/       the launcher entry
#   share/metainfo/           the AppStream description
#   share/icons/hicolor/      the icon in every size, and drawn as vectors
#   share/man/                a man page for each program
#   share/doc/lotfill/        copyright and changelog
include(GNUInstallDirs)

set(LOTFILL_APP_ID com.orvelgames.Lotfill)
set(dist "${PROJECT_SOURCE_DIR}/dist")
add_custom_target(lotfill_man_pages ALL)
file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/man")

# lotfill_install_program(<target> <man section>)
# Installs the program when its target exists, with its man page: dist/man/<target>.<section>.in
# with the options and subcommands of its --help, made at build time.
function(lotfill_install_program target section)
  if(NOT TARGET ${target})
    return()
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(template "${dist}/man/${target}.${section}.in")
  set(page "${CMAKE_CURRENT_BINARY_DIR}/man/${target}.${section}")
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/ManPage.sh" "$<TARGET_FILE:${target}>" "${template}" "${page}"
            "${PROJECT_VERSION}"
    COMMAND gzip -9 -n -f "${page}"
    DEPENDS ${target} "${template}" "${PROJECT_SOURCE_DIR}/cmake/ManPage.sh"
    COMMENT "Man page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man_page DEPENDS "${page}.gz")
  add_dependencies(lotfill_man_pages ${target}_man_page)
  install(FILES "${page}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

lotfill_install_program(lotfill 6)
lotfill_install_program(lotfill-levels 1)

# The content, without the code that sits beside it in content/.
file(GLOB_RECURSE content_files RELATIVE "${PROJECT_SOURCE_DIR}/content" CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/content/*")
list(FILTER content_files EXCLUDE REGEX "(\\.cpp|\\.hpp|CMakeLists\\.txt)$")
foreach(file IN LISTS content_files)
  get_filename_component(folder "${file}" DIRECTORY)
  install(FILES "${PROJECT_SOURCE_DIR}/content/${file}" DESTINATION ${CMAKE_INSTALL_DATADIR}/lotfill/${folder})
endforeach()

install(FILES "${dist}/${LOTFILL_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file("${dist}/${LOTFILL_APP_ID}.metainfo.xml.in" "${CMAKE_CURRENT_BINARY_DIR}/${LOTFILL_APP_ID}.metainfo.xml"
               @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${LOTFILL_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${dist}/icons/lotfill-${size}.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${LOTFILL_APP_ID}.png)
endforeach()
install(FILES "${dist}/icons/lotfill.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${LOTFILL_APP_ID}.svg)

execute_process(COMMAND date -u -R -d "${LOTFILL_RELEASE_DATE} 12:00" OUTPUT_VARIABLE LOTFILL_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# Debian wants the changelog (and the man pages) compressed to the highest level, with no
# time stamp inside.
set(changelog "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz")
configure_file("${dist}/debian/changelog.in" "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" @ONLY)
add_custom_command(OUTPUT "${changelog}"
  COMMAND gzip -9 -n -c "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian" > "${changelog}"
  DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian"
  COMMENT "Package changelog")
add_custom_target(lotfill_changelog ALL DEPENDS "${changelog}")
install(FILES "${dist}/debian/copyright" "${changelog}" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lotfill)

set(CPACK_PACKAGE_NAME lotfill)
set(CPACK_PACKAGE_VENDOR OrvelGames)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "grid-filling puzzle game with vehicles and a parking lot")
set(CPACK_PACKAGE_DESCRIPTION "Vehicles wait in queues below a parking grid; swipe one and it drives up
into the grid, turning or backing up as you swipe, until it touches something.
Fill every cell to win the level.")
set(CPACK_PACKAGE_CONTACT "Lotfill developers <lotfill@orvelgames.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The shared libraries the programs link, found by dpkg-shlibdeps; OpenGL, which SDL and
# epoxy load at run time; and the font the game looks up through fontconfig for its Latin
# and CJK text. Mesa's drivers serve machines without a vendor's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
