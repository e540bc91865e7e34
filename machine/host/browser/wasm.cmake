# The web page's WebAssembly (emcmake, from the native build's vokri_web
# target): the system, the emulated PC and the browser host, with the code
# tables, the syllable and pair costs, the unpacked console font and
# han16.bm that the native build generated, since its generators have to
# run here and now.
set(VOKRI_GENERATED "" CACHE PATH "The native build's tools/ folder")
set(VOKRI_DEFAULT_FONT "" CACHE FILEPATH "han16.bm of the native build")
set(VOKRI_PAGE_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where web/ and vokri.html go")

add_library(vokri_code_tables STATIC ${VOKRI_GENERATED}/code_tables_data.cpp)
target_include_directories(vokri_code_tables PUBLIC ${CMAKE_SOURCE_DIR})
add_library(vokri_console_font STATIC ${VOKRI_GENERATED}/console_font_plain_data.cpp)
target_include_directories(vokri_console_font PUBLIC ${CMAKE_SOURCE_DIR})
add_library(vokri_syllables STATIC ${VOKRI_GENERATED}/syllables_data.cpp)
target_include_directories(vokri_syllables PUBLIC ${CMAKE_SOURCE_DIR})
add_library(vokri_pair_costs STATIC ${VOKRI_GENERATED}/pair_costs_data.cpp)
target_include_directories(vokri_pair_costs PUBLIC ${CMAKE_SOURCE_DIR})

add_subdirectory(text/opinion)
add_subdirectory(machine/pc)
add_subdirectory(machine/host)
add_subdirectory(convert)
add_subdirectory(preview)

set(browser ${CMAKE_SOURCE_DIR}/machine/host/browser)
# The preview's renderer with the printers' fonts from the table.
add_executable(vokri_page ${browser}/wasm/bridge.cpp ${browser}/wasm/printer_fonts.cpp
                          ${VOKRI_GENERATED}/printer_font_data.cpp
                          $<TARGET_OBJECTS:vokri_preview_render>)
target_link_libraries(vokri_page PRIVATE vokri_browser vokri_convert vokri_pc vokri_system)
set_target_properties(vokri_page PROPERTIES OUTPUT_NAME vokri SUFFIX .js
                                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out)
target_link_options(vokri_page PRIVATE
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1 -sEXPORT_NAME=createVokri -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -sEXIT_RUNTIME=0)

# The page: its files in web/, and the same in one HTML file.
file(GLOB page_files CONFIGURE_DEPENDS ${browser}/page/*.html ${browser}/page/*.css
     ${browser}/page/*.js)
set(web ${VOKRI_PAGE_OUTPUT}/web)
add_custom_command(
  OUTPUT ${VOKRI_PAGE_OUTPUT}/vokri.html
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${web}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/out/vokri.js ${CMAKE_BINARY_DIR}/out/vokri.wasm ${web}
  COMMAND ${CMAKE_COMMAND} -E copy ${VOKRI_DEFAULT_FONT} ${web}/han16.bm
  COMMAND node ${browser}/page/one_file.mjs ${web} ${VOKRI_PAGE_OUTPUT}/vokri.html
  DEPENDS vokri_page ${page_files} ${browser}/page/one_file.mjs ${VOKRI_DEFAULT_FONT}
  COMMENT "Putting the page together in ${VOKRI_PAGE_OUTPUT}"
  VERBATIM)
add_custom_target(vokri_page_files ALL DEPENDS ${VOKRI_PAGE_OUTPUT}/vokri.html)
