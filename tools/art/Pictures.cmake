# Pictures: SVG sources rendered to PNG with rsvg-convert (librsvg).
#   - families: tools/art/artgen.py writes one SVG per member from its templates and the palettes in
#     assets/Art/Palettes into ${CMAKE_BINARY_DIR}/art-svg (only files whose text changed are touched);
#   - unique pieces: hand-drawn SVG files under assets/Art/Images.
# Each SVG becomes ${MORVANTIS_GENERATED_ASSET_DIR}/<same path>.png by its own rule, so changing one source
# renders one picture.
find_program(MORVANTIS_RSVG rsvg-convert)
if(NOT MORVANTIS_RSVG)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/setup does)")
endif()
# Debian's python3 (standard library only) when present, else the first python3 on the path.
find_program(MORVANTIS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(MORVANTIS_PYTHON python3)
if(NOT MORVANTIS_PYTHON)
  message(FATAL_ERROR "python3 not found: install python3 (scripts/setup does)")
endif()

set(ART_TOOL_DIR ${CMAKE_SOURCE_DIR}/tools/art)
set(ART_SOURCE_DIR ${MORVANTIS_ASSET_DIR}/Art)
set(ART_SVG_DIR ${CMAKE_BINARY_DIR}/art-svg)

# What the generator reads: its own code, the palettes and family lists, and the tables that name pictures.
file(GLOB_RECURSE ART_GENERATOR_INPUTS CONFIGURE_DEPENDS
     ${ART_TOOL_DIR}/*.py ${ART_SOURCE_DIR}/*.json ${ART_SOURCE_DIR}/*.csv)
set(ART_TABLES MonsterData ItemData EquipData MaterialData CardData CharacterData DungeonAreaTable SkillData)
foreach(table ${ART_TABLES})
  list(APPEND ART_GENERATOR_INPUTS ${MORVANTIS_ASSET_DIR}/Data/${table}.csv)
endforeach()
# The list of pictures is read when CMake configures, so a new member (a table row, a palette) reconfigures.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ART_GENERATOR_INPUTS})

execute_process(
  COMMAND ${MORVANTIS_PYTHON} ${ART_TOOL_DIR}/artgen.py list --assets ${MORVANTIS_ASSET_DIR}
  OUTPUT_VARIABLE ART_LIST
  RESULT_VARIABLE ART_LIST_RESULT
  ERROR_VARIABLE ART_LIST_ERROR)
if(NOT ART_LIST_RESULT EQUAL 0)
  message(FATAL_ERROR "artgen.py list failed:\n${ART_LIST_ERROR}")
endif()
string(REPLACE "\n" ";" ART_LIST "${ART_LIST}")

set(ART_FAMILY_SVGS)
set(ART_PNGS)
foreach(line ${ART_LIST})
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 path)
  list(GET fields 1 density)
  if(density EQUAL 1)
    set(name ${path})
  else()
    set(name ${path}@${density}x)
  endif()
  list(APPEND ART_FAMILY_SVGS ${ART_SVG_DIR}/${name}.svg)
  list(APPEND ART_RENDER "${ART_SVG_DIR}/${name}.svg|${name}")
endforeach()

file(GLOB_RECURSE ART_HAND_SVGS CONFIGURE_DEPENDS ${ART_SOURCE_DIR}/Images/*.svg)
foreach(svg ${ART_HAND_SVGS})
  file(RELATIVE_PATH rel ${ART_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" "" name "${rel}")
  list(APPEND ART_RENDER "${svg}|${name}")
endforeach()

# The faces are cut from the hand-drawn portraits, so a portrait's edit must run the generator too.
file(GLOB ART_PORTRAITS CONFIGURE_DEPENDS ${ART_SOURCE_DIR}/Images/Character/Chara_*.svg)

# One run of the generator writes every family SVG, touching only those whose text changed; Ninja then
# re-renders only the pictures whose SVG is newer. It also removes rendered pictures that no source makes
# any more, so a dropped picture cannot linger in the build and hide from the content checker.
add_custom_command(
  OUTPUT ${ART_FAMILY_SVGS}
  COMMAND ${MORVANTIS_PYTHON} ${ART_TOOL_DIR}/artgen.py write --assets ${MORVANTIS_ASSET_DIR} --out ${ART_SVG_DIR}
          --rendered ${MORVANTIS_GENERATED_ASSET_DIR}
  DEPENDS ${ART_GENERATOR_INPUTS} ${ART_PORTRAITS}
  COMMENT "Writing picture family SVGs"
  VERBATIM)

foreach(entry ${ART_RENDER})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 svg)
  list(GET entry 1 name)
  set(png ${MORVANTIS_GENERATED_ASSET_DIR}/${name}.png)
  get_filename_component(dir ${png} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${MORVANTIS_RSVG} --format=png -o ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering ${name}.png"
    VERBATIM)
  list(APPEND ART_PNGS ${png})
endforeach()

add_custom_target(morvantis_pictures DEPENDS ${ART_PNGS})
add_dependencies(morvantis_assets morvantis_pictures)
