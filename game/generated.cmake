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
