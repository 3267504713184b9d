# What the game knows of its own build: the project's version and Git commit for --version
# (rewritten at every build, touched only when it changes), and the build tree, so that a
# binary can tell whether it runs from there or installed.
find_package(Git QUIET)
set(SIDEWAYS_BUILD_INFO_DIR ${CMAKE_BINARY_DIR}/generated)
set(SIDEWAYS_BUILD_INFO_ARGS
  -DOUT=${SIDEWAYS_BUILD_INFO_DIR}/BuildInfoValues.h
  -DVERSION=${PROJECT_VERSION}
  -DSOURCE=${CMAKE_SOURCE_DIR}
  -DGIT=${GIT_EXECUTABLE}
  -P ${CMAKE_SOURCE_DIR}/cmake/WriteBuildInfo.cmake)
execute_process(COMMAND ${CMAKE_COMMAND} ${SIDEWAYS_BUILD_INFO_ARGS})
add_custom_target(sideways_build_info
  COMMAND ${CMAKE_COMMAND} ${SIDEWAYS_BUILD_INFO_ARGS}
  BYPRODUCTS ${SIDEWAYS_BUILD_INFO_DIR}/BuildInfoValues.h
  COMMENT "" VERBATIM)
add_dependencies(sideways_app_core sideways_build_info)
target_include_directories(sideways_app_core PRIVATE ${SIDEWAYS_BUILD_INFO_DIR})
target_compile_definitions(sideways_app_core PRIVATE SIDEWAYS_BUILD_TREE="${CMAKE_BINARY_DIR}")
