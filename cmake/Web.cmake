# The browser build: Emscripten with the libraries of scripts/web-deps.sh (preset "web",
# run by scripts/web.sh). Exceptions on (a bad track file is caught, not fatal), no threads.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(SIDEWAYS_BUILD_BENCH OFF CACHE BOOL "" FORCE)
# Smaller code is a shorter download on a phone's network; the race still has time to spare.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
# What the web's C++ library (libc++ 13) lacks: <coroutine>, std::bit_cast, float charconv.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)
# The page's files are packed at /assets; saved progress lives in /data (IndexedDB).
set(SIDEWAYS_ASSET_DIR /assets)

# The static SDL libraries' configs name their targets *-static.
function(sideways_web_alias name)
  if(NOT TARGET ${name}::${name} AND TARGET ${name}::${name}-static)
    add_library(${name}::${name} INTERFACE IMPORTED)
    target_link_libraries(${name}::${name} INTERFACE ${name}::${name}-static)
  endif()
endfunction()

# The game's page: sideways.js, .wasm and .data (the assets, compacted for download) in
# the site folder, beside web/'s page files.
function(sideways_web_site)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(packed ${CMAKE_BINARY_DIR}/web-assets)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(
    OUTPUT ${packed}.stamp
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/web-assets.py ${CMAKE_SOURCE_DIR}/assets ${packed}
    COMMAND ${CMAKE_COMMAND} -E touch ${packed}.stamp
    DEPENDS ${asset_files} ${CMAKE_SOURCE_DIR}/scripts/web-assets.py
    COMMENT "Compacting the assets for the page")
  add_custom_target(sideways_web_assets DEPENDS ${packed}.stamp)
  add_dependencies(sideways sideways_web_assets)

  # CMake's Makefiles would double the $ of these names: they go in a response file.
  file(WRITE ${CMAKE_BINARY_DIR}/web-link.rsp
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  set_target_properties(sideways PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX .js
                        LINK_DEPENDS "${packed}.stamp;${CMAKE_SOURCE_DIR}/web/page.js")
  target_link_options(sideways PRIVATE
    @${CMAKE_BINARY_DIR}/web-link.rsp
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[cwrap,FS] -sEXPORTED_FUNCTIONS=[_main,_sideways_run]
    --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
    --preload-file ${packed}@/assets)

  file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  list(FILTER page_files EXCLUDE REGEX "/page\\.js$")
  add_custom_target(sideways_web_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${site}/
    DEPENDS ${page_files})
endfunction()

# The suites that run under node against the web build's C++ library (libc++, 32-bit).
function(sideways_web_node_tests)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
  # Every suite that needs no window, child process or mount of its own.
  set(suites SaveEncodingTest TimeStringTest StoreTest JsonTreeTest
      SettingsTest TrackMapTest EngineTest PhysicsTest AllocationTest SyncedStoreTest
      AdvertAdmobTest AdvertRaceTest AdvertSdkTest AutopilotTest BadValuesTest FrontendCarSelectTest
      FrontendSaveOrderTest FrontendSlideTest FrontendStripTest FrontendTrackSelectTest GameLoopTest
      GameStartTest MediaTest RaceFinishTest RaceHandlingTest RaceLapTest RaceScreenTest
      RaceScriptedRunTest RaceSetupTest ReliabilityAssetsTest ReliabilityCorpusTest SoakTest
      TouchLayoutTest TrackCheckerTest UpgradeScreenTest GhostTest MinimapTest ParticlesTest
      PurchaseAtPressTest WrongWayTest)
  set(sources)
  foreach(suite IN LISTS suites)
    file(GLOB found ${CMAKE_SOURCE_DIR}/tests/${suite}.cpp ${CMAKE_SOURCE_DIR}/tests/*/${suite}.cpp)
    if(NOT found)
      message(FATAL_ERROR "web: no test file ${suite}.cpp under tests/")
    endif()
    list(APPEND sources ${found})
  endforeach()
  add_executable(sideways_node_tests EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(sideways_node_tests PRIVATE sideways_app_core sideways_fuzz_targets sideways_warnings
    GTest::gtest GTest::gtest_main)
  target_compile_definitions(sideways_node_tests PRIVATE
    SIDEWAYS_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures" SIDEWAYS_TEST_ASSETS="${CMAKE_SOURCE_DIR}/assets"
    SIDEWAYS_FUZZ_CORPUS="${CMAKE_SOURCE_DIR}/fuzz/corpus" SIDEWAYS_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SIDEWAYS_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
  # Real files through node; the wasm compiled before main() (node's fetch cannot read files).
  target_link_options(sideways_node_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 --profiling-funcs
    -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    --pre-js ${CMAKE_SOURCE_DIR}/tests/web/node-env.js)
  set_target_properties(sideways_node_tests PROPERTIES SUFFIX .js)
  # Suites that read the asset folder itself read the real one, not the page's /assets.
  target_compile_options(sideways_node_tests PRIVATE -USIDEWAYS_ASSET_DIR
    "-DSIDEWAYS_ASSET_DIR=\"${CMAKE_SOURCE_DIR}/assets\"")
  # The autopilot under node: its race times set beside the desktop's show whether the
  # physics is the same on both builds.
  add_executable(sideways_node_autopilot EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/autopilot.cpp)
  target_link_libraries(sideways_node_autopilot PRIVATE sideways_app_core sideways_warnings)
  target_link_options(sideways_node_autopilot PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    --pre-js ${CMAKE_SOURCE_DIR}/tests/web/node-env.js)
  set_target_properties(sideways_node_autopilot PROPERTIES SUFFIX .js)
  gtest_discover_tests(sideways_node_tests DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300
    ENVIRONMENT SIDEWAYS_ASSETS=${CMAKE_SOURCE_DIR}/assets)
endfunction()
