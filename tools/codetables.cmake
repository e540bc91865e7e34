# The hosts' tables of CP932 and KS C 5601, generated from iconv at build time.
add_executable(mkcodetables ${CMAKE_CURRENT_SOURCE_DIR}/mkcodetables.cpp)
set_target_properties(mkcodetables PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(code_tables_cpp ${CMAKE_CURRENT_BINARY_DIR}/code_tables_data.cpp)
add_custom_command(
  OUTPUT ${code_tables_cpp}
  COMMAND mkcodetables ${code_tables_cpp}
  DEPENDS mkcodetables
  COMMENT "Generating the CP932 and KS C 5601 tables from iconv"
  VERBATIM)

add_library(vokri_code_tables STATIC ${code_tables_cpp})
target_include_directories(vokri_code_tables PUBLIC ${CMAKE_SOURCE_DIR})
