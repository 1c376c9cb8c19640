# Assets rendered at build time into ${MORVANTIS_GENERATED_ASSET_DIR} (a resource root behind assets/).
#
# Every render rule adds its outputs to the target morvantis_assets, which the game program depends on, so
# `cmake --build` renders what changed before anything runs. A rule is an add_custom_command with the
# source files as DEPENDS (so only changed sources render again); its target joins with
#   add_dependencies(morvantis_assets <your target>)
add_custom_target(morvantis_assets ALL)
file(MAKE_DIRECTORY ${MORVANTIS_GENERATED_ASSET_DIR})

include(${CMAKE_SOURCE_DIR}/tools/art/Pictures.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/SoundAssets.cmake)
