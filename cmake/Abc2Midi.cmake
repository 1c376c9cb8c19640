# Runs abc2midi on one score and fails on any warning or error it prints (it exits 0 either way, and a
# voice of the wrong length would break the loop).
# cmake -DABC2MIDI=... -DSCORE=in.abc -DMIDI=out.mid -P Abc2Midi.cmake
execute_process(COMMAND ${ABC2MIDI} ${SCORE} -o ${MIDI} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT status EQUAL 0 OR out MATCHES "(Error|Warning)")
  file(REMOVE ${MIDI})
  message(FATAL_ERROR "${SCORE}: abc2midi reports:\n${out}")
endif()
