# Music and sound effects, rendered at build time into the generated asset folder. Included by
# cmake/GeneratedAssets.cmake, which defines MORVANTIS_GENERATED_ASSET_DIR and the morvantis_assets target.
#
# Music: each score assets/Sounds/BGM/<Name>.abc becomes Sounds/BGM/<Name>.ogg:
#   abc2midi -> musicloop extend (the piece plus its opening again) -> FluidSynth with the General MIDI
#   sound font -> musicloop master (seamless loop, common loudness, peak ceiling) -> oggenc.
# Effects: each recipe assets/Sounds/SE/<Name>.sfx becomes Sounds/SE/<Name>.wav through morvantis_sfxsynth.
# One rule per file, so an edited score renders only its own piece.

find_program(MORVANTIS_ABC2MIDI abc2midi REQUIRED)
find_program(MORVANTIS_FLUIDSYNTH fluidsynth REQUIRED)
find_program(MORVANTIS_OGGENC oggenc REQUIRED)
find_file(MORVANTIS_SOUNDFONT FluidR3_GM.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH REQUIRED)

add_subdirectory(${CMAKE_SOURCE_DIR}/tools/sound ${CMAKE_BINARY_DIR}/tools/sound)

set(MORVANTIS_SOUND_WORK_DIR ${CMAKE_BINARY_DIR}/sound-work)
set(sound_outputs)

file(GLOB MORVANTIS_SCORES CONFIGURE_DEPENDS ${MORVANTIS_ASSET_DIR}/Sounds/BGM/*.abc)
foreach(score ${MORVANTIS_SCORES})
  get_filename_component(name ${score} NAME_WE)
  set(work ${MORVANTIS_SOUND_WORK_DIR}/BGM/${name})
  set(ogg ${MORVANTIS_GENERATED_ASSET_DIR}/Sounds/BGM/${name}.ogg)
  add_custom_command(
    OUTPUT ${ogg} ${work}.wav
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANTIS_SOUND_WORK_DIR}/BGM
            ${MORVANTIS_GENERATED_ASSET_DIR}/Sounds/BGM
    COMMAND ${CMAKE_COMMAND} -DABC2MIDI=${MORVANTIS_ABC2MIDI} -DSCORE=${score} -DMIDI=${work}.mid
            -P ${CMAKE_SOURCE_DIR}/cmake/Abc2Midi.cmake
    COMMAND morvantis_musicloop extend ${work}.mid ${work}.render.mid ${work}.loop
    # Float output keeps the full range for mastering; the room is a little larger than the default.
    COMMAND ${MORVANTIS_FLUIDSYNTH} -n -i -q -F ${work}.f32 -T raw -O float -r 44100 -g 0.6
            -o synth.reverb.room-size=0.5 -o synth.reverb.level=0.8 -o synth.chorus.level=1.2
            ${MORVANTIS_SOUNDFONT} ${work}.render.mid
    COMMAND morvantis_musicloop master ${work}.f32 ${work}.loop ${work}.wav
    COMMAND ${CMAKE_COMMAND} -E rm -f ${work}.f32
    COMMAND ${MORVANTIS_OGGENC} -Q -q 4 -o ${ogg} ${work}.wav
    DEPENDS ${score} morvantis_musicloop ${CMAKE_SOURCE_DIR}/cmake/Abc2Midi.cmake
    COMMENT "Rendering music ${name}"
    VERBATIM)
  list(APPEND sound_outputs ${ogg})
endforeach()

file(GLOB MORVANTIS_SFX_RECIPES CONFIGURE_DEPENDS ${MORVANTIS_ASSET_DIR}/Sounds/SE/*.sfx)
foreach(recipe ${MORVANTIS_SFX_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  set(wav ${MORVANTIS_GENERATED_ASSET_DIR}/Sounds/SE/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANTIS_GENERATED_ASSET_DIR}/Sounds/SE
    COMMAND morvantis_sfxsynth ${recipe} ${wav}
    DEPENDS ${recipe} morvantis_sfxsynth
    COMMENT "Synthesising sound effect ${name}"
    VERBATIM)
  list(APPEND sound_outputs ${wav})
endforeach()

add_custom_target(morvantis_sounds DEPENDS ${sound_outputs})
add_dependencies(morvantis_assets morvantis_sounds)
