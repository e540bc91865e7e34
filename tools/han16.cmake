# The default Hangul font, han16.bm, made from GNU Unifont at build time
# (fonts/HAN16.md: source, licence, recipe).
add_executable(mkhan16 ${CMAKE_CURRENT_SOURCE_DIR}/mkhan16.cpp ${CMAKE_CURRENT_SOURCE_DIR}/unifont_hex.cpp
                       ${CMAKE_SOURCE_DIR}/font/builtin_blocks.cpp)
target_include_directories(mkhan16 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mkhan16 PRIVATE vokri_chars)
# A build tool, not a program we ship: kept out of bin/.
set_target_properties(mkhan16 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(UNIFONT_HEX ${UNIFONT_DIR}/unifont.hex)
if(NOT EXISTS ${UNIFONT_HEX})
  message(FATAL_ERROR "${UNIFONT_HEX} not found: install the Debian package unifont, "
                      "or set UNIFONT_DIR to the directory holding unifont.hex")
endif()

set(HAN16_BM ${CMAKE_BINARY_DIR}/bin/han16.bm)
add_custom_command(
  OUTPUT ${HAN16_BM}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
  COMMAND mkhan16 ${UNIFONT_HEX} ${HAN16_BM}
  DEPENDS mkhan16 ${UNIFONT_HEX}
  COMMENT "Building han16.bm from ${UNIFONT_HEX}"
  VERBATIM)
add_custom_target(vokri_default_font ALL DEPENDS ${HAN16_BM})
install(FILES ${HAN16_BM} DESTINATION ${CMAKE_INSTALL_DATADIR}/vokri)
