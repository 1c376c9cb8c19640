# Sources generated at build time. Included by game/CMakeLists.txt.

# The Str enumeration and its name table come from the Enum column of the text table, so ids and rows
# cannot drift apart.
add_executable(morvantis_strgen ${CMAKE_SOURCE_DIR}/tools/strgen/StrGen.cpp ${CMAKE_SOURCE_DIR}/engine/Csv.cpp)
target_include_directories(morvantis_strgen PRIVATE ${CMAKE_SOURCE_DIR})
morvantis_warnings(morvantis_strgen)

set(MORVANTIS_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(MORVANTIS_STRING_CSV ${MORVANTIS_ASSET_DIR}/Data/StringData.csv)
add_custom_command(
  OUTPUT ${MORVANTIS_GENERATED_DIR}/Str.h ${MORVANTIS_GENERATED_DIR}/StrNames.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANTIS_GENERATED_DIR}
  COMMAND morvantis_strgen ${MORVANTIS_STRING_CSV} ${MORVANTIS_GENERATED_DIR}/Str.h
          ${MORVANTIS_GENERATED_DIR}/StrNames.cpp
  DEPENDS morvantis_strgen ${MORVANTIS_STRING_CSV}
  COMMENT "Generating Str.h from StringData.csv"
  VERBATIM)
add_custom_target(morvantis_generated DEPENDS ${MORVANTIS_GENERATED_DIR}/Str.h ${MORVANTIS_GENERATED_DIR}/StrNames.cpp)
target_sources(morvantis_game PRIVATE ${MORVANTIS_GENERATED_DIR}/Str.h ${MORVANTIS_GENERATED_DIR}/StrNames.cpp)
add_dependencies(morvantis_game morvantis_generated)

# The generator refuses tables whose names would not make a valid enumeration.
if(BUILD_TESTING)
  set(STRGEN_FIXTURES ${CMAKE_SOURCE_DIR}/tests/fixtures/core/strgen)
  foreach(check "Duplicate;duplicate id name SC_STORY01" "Malformed;malformed id name \"BAD NAME\""
                "NoDummy;the first row must be DUMMY_TEXT"
                "Unterminated;Unterminated.csv:3: unterminated quoted field")
    list(GET check 0 fixture)
    list(GET check 1 expected)
    add_test(NAME strgen.refuses_${fixture}
             COMMAND sh -c "if $<TARGET_FILE:morvantis_strgen> ${STRGEN_FIXTURES}/${fixture}.csv \
${CMAKE_CURRENT_BINARY_DIR}/strgen_${fixture}.h ${CMAKE_CURRENT_BINARY_DIR}/strgen_${fixture}.cpp 2>&1; \
then echo accepted; fi")
    set_tests_properties(strgen.refuses_${fixture} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}"
                         FAIL_REGULAR_EXPRESSION "accepted")
  endforeach()
endif()
