# Writes the balance table afresh with the autopilot and compares it with the one in
# docs/: a change to handling or tracks must not move what the star targets mean unseen.
# When the change is meant, write the table again (the command is in its first lines).
execute_process(COMMAND ${AUTOPILOT} --balance ${OUT} OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "the autopilot wrote no balance table:\n${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${EXPECTED} ${OUT})
  message(FATAL_ERROR "the balance table differs from ${EXPECTED} (written: ${OUT})")
endif()
