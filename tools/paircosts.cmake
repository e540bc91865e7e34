# The second opinion's pair costs under each reading, worked out from its
# rules at build time.
add_executable(mkpaircosts ${CMAKE_CURRENT_SOURCE_DIR}/mkpaircosts.cpp
                           ${CMAKE_SOURCE_DIR}/text/opinion/costs.cpp)
target_link_libraries(mkpaircosts PRIVATE vokri_system vokri_syllables)
set_target_properties(mkpaircosts PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(pair_costs_cpp ${CMAKE_CURRENT_BINARY_DIR}/pair_costs_data.cpp)
add_custom_command(
  OUTPUT ${pair_costs_cpp}
  COMMAND mkpaircosts ${pair_costs_cpp}
  DEPENDS mkpaircosts
  COMMENT "Generating the second opinion's pair costs"
  VERBATIM)

add_library(vokri_pair_costs STATIC ${pair_costs_cpp})
target_include_directories(vokri_pair_costs PUBLIC ${CMAKE_SOURCE_DIR})
