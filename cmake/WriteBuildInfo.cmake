# cmake -DOUT=FILE -DVERSION=V -DSOURCE=DIR [-DGIT=git] -P WriteBuildInfo.cmake
# Writes the version and commit defines; leaves FILE untouched when they are the same.
set(commit "")
if(GIT AND EXISTS ${SOURCE}/.git)
  execute_process(COMMAND ${GIT} -C ${SOURCE} describe --always --dirty --abbrev=12 --exclude=*
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  endif()
endif()
set(text "#pragma once\n#define SIDEWAYS_VERSION \"${VERSION}\"\n#define SIDEWAYS_COMMIT \"${commit}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
