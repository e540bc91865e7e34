# The emulated console driver's font, generated from GNU Unifont at build time.
set(console_font_hex "${UNIFONT_DIR}/unifont.hex")
set(console_font_jp_hex "${UNIFONT_DIR}/unifont_jp.hex")
foreach(hex ${console_font_hex} ${console_font_jp_hex})
  if(NOT EXISTS ${hex})
    message(FATAL_ERROR "${hex} not found: install Debian's unifont package "
                        "(scripts/deps.sh does) or set UNIFONT_DIR")
  endif()
endforeach()

add_executable(mkconsolefont ${CMAKE_CURRENT_SOURCE_DIR}/mkconsolefont.cpp
                             ${CMAKE_CURRENT_SOURCE_DIR}/unifont_hex.cpp)
target_include_directories(mkconsolefont PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mkconsolefont PRIVATE ZLIB::ZLIB)
set_target_properties(mkconsolefont PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(console_font_cpp ${CMAKE_CURRENT_BINARY_DIR}/console_font_data.cpp)
add_custom_command(
  OUTPUT ${console_font_cpp}
  COMMAND mkconsolefont ${console_font_hex} ${console_font_jp_hex} ${console_font_cpp}
  DEPENDS mkconsolefont ${console_font_hex} ${console_font_jp_hex}
  COMMENT "Generating the console font from GNU Unifont"
  VERBATIM)

add_library(vokri_console_font STATIC ${console_font_cpp})
target_include_directories(vokri_console_font PUBLIC ${CMAKE_SOURCE_DIR})

# The same glyphs unpacked, for the web page's WebAssembly, which has no zlib.
if(VOKRI_WEB)
  set(console_font_plain_cpp ${CMAKE_CURRENT_BINARY_DIR}/console_font_plain_data.cpp)
  add_custom_command(
    OUTPUT ${console_font_plain_cpp}
    COMMAND mkconsolefont --plain ${console_font_hex} ${console_font_jp_hex} ${console_font_plain_cpp}
    DEPENDS mkconsolefont ${console_font_hex} ${console_font_jp_hex}
    COMMENT "Generating the unpacked console font from GNU Unifont"
    VERBATIM)
  add_custom_target(vokri_console_font_plain DEPENDS ${console_font_plain_cpp})
endif()
