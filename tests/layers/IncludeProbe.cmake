# Compiles a one-line file that includes HEADER with nothing but a layer's include root
# (ROOT) and checks the outcome: EXPECT=fails for an include that goes the wrong way
# between layers, EXPECT=builds for one the layer may make (so a broken probe shows).
file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" name)
set(probe ${WORK}/${name}.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${ROOT} ${probe}
                RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} is visible from ${ROOT}: the layer rule is not held")
  endif()
  if(NOT errors MATCHES "No such file")
    message(FATAL_ERROR "${HEADER} failed for another reason than being out of sight:\n${errors}")
  endif()
elseif(NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should be visible from ${ROOT}:\n${errors}")
endif()
