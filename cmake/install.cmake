# What `cmake --install` and the package add beside the programs (each
# vokri_app() installs its own) and the default font (tools/han16.cmake):
# every doc/*.1 as a gzipped man page, and the licence notes.

find_program(GZIP_PROGRAM gzip REQUIRED)
file(GLOB man_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/*.1)
set(man_pages)
foreach(source ${man_sources})
  get_filename_component(page ${source} NAME)
  set(gzipped ${CMAKE_BINARY_DIR}/man/${page}.gz)
  # -n keeps the time stamp out, so the same page gives the same bytes.
  add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${CMAKE_BINARY_DIR}/man/${page}
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/man/${page}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND man_pages ${gzipped})
endforeach()
add_custom_target(vokri_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# han16.bm is GNU Unifont's glyphs: its copyright file travels with it.
set(UNIFONT_COPYRIGHT "/usr/share/doc/unifont/copyright" CACHE FILEPATH
    "GNU Unifont's copyright file, shipped beside the font made from it")
if(NOT EXISTS ${UNIFONT_COPYRIGHT})
  message(FATAL_ERROR "${UNIFONT_COPYRIGHT} not found: install the Debian package unifont, "
                      "or set UNIFONT_COPYRIGHT")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/doc/copyright ${CMAKE_SOURCE_DIR}/LICENSE
              ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/fonts/HAN16.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The changelog gzipped, where Debian keeps one.
set(changelog_gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/doc/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/doc/changelog
  VERBATIM)
add_custom_target(vokri_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${UNIFONT_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright.unifont)

# Last of the install rules: the directories it made, 0755.
install(CODE "set(vokri_install_step open)")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/install_dirs.cmake)
