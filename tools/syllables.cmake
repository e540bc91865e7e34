# What the second opinion knows of Korean: the KS C 5601 syllables' code
# points (iconv) and costs, from the Korean prose of Debian's debian-faq-ko.
set(VOKRI_KOREAN_PROSE "/usr/share/doc/debian/FAQ/debian-faq.ko.txt.gz"
    CACHE FILEPATH "Korean prose (UTF-8, gzip) the syllable costs are counted over")
if(NOT EXISTS ${VOKRI_KOREAN_PROSE})
  message(FATAL_ERROR "${VOKRI_KOREAN_PROSE} not found: install Debian's debian-faq-ko package "
                      "(scripts/deps.sh does) or set VOKRI_KOREAN_PROSE")
endif()

add_executable(mksyllables ${CMAKE_CURRENT_SOURCE_DIR}/mksyllables.cpp)
target_link_libraries(mksyllables PRIVATE ZLIB::ZLIB)
set_target_properties(mksyllables PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(syllables_cpp ${CMAKE_CURRENT_BINARY_DIR}/syllables_data.cpp)
add_custom_command(
  OUTPUT ${syllables_cpp}
  COMMAND mksyllables ${VOKRI_KOREAN_PROSE} ${syllables_cpp}
  DEPENDS mksyllables ${VOKRI_KOREAN_PROSE}
  COMMENT "Generating the Korean syllable costs"
  VERBATIM)

add_library(vokri_syllables STATIC ${syllables_cpp})
target_include_directories(vokri_syllables PUBLIC ${CMAKE_SOURCE_DIR})
