# The layers, lowest first. Each one may use itself and those below it: engine/ nothing of ours,
# platform/ the engine, game/ both; the executables, tests, benchmarks and fuzzers everything.
set(ZARVELLO_LAYERS engine platform game)
# The folders whose code may include SDL and link it: the backend, and the two device pieces that
# must speak to SDL itself (the audio device, and rumble). scripts/check_layers.sh reads this list.
set(ZARVELLO_SDL_FOLDERS engine/backend engine/audio_device platform/device)

# The layer of the folder being configured ("engine", "platform", "game"), or "" above them all.
function(zarvello_layer_of_folder out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+" top "${folder}")
  if(top IN_LIST ZARVELLO_LAYERS)
    set(${out} ${top} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# A layer's include root: a folder of the build holding one link, to the layer's folder in the
# source tree, so that "engine/world.h" is found there and "game/play/lane.h" is not. A target
# sees the roots of its own layer and of the libraries it links, which are never above it.
function(zarvello_layer_root layer out)
  set(root ${PROJECT_BINARY_DIR}/layers/${layer})
  if(NOT IS_SYMLINK ${root}/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# zarvello_library(NAME SOURCES... [DEPS targets...])
# One static library per layer or subsystem. Code includes "engine/world.h",
# "platform/midi/midi_file.h", "game/play/lane.h"; a library of engine/, platform/ or game/ finds
# only its own layer and those of what it links, and may not link a library of a layer above
# its own (the configuration stops and says which). Libraries outside the layers (the test kits
# in tests/, app/) see the whole tree.
function(zarvello_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  zarvello_layer_of_folder(layer)
  if(layer)
    zarvello_layer_root(${layer} root)
    target_include_directories(${name} PUBLIC ${root})
    list(FIND ZARVELLO_LAYERS ${layer} rank)
    foreach(dep IN LISTS ARG_DEPS)
      if(TARGET ${dep})
        get_target_property(dep_layer ${dep} ZV_LAYER)
        if(dep_layer)
          list(FIND ZARVELLO_LAYERS ${dep_layer} dep_rank)
          if(dep_rank GREATER rank)
            message(FATAL_ERROR "${name} (${layer}/) may not link ${dep} (${dep_layer}/): a layer uses only those below it")
          endif()
        endif()
      endif()
    endforeach()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES ZV_LAYER ${layer} ZV_FOLDER ${folder})
    set_property(GLOBAL APPEND PROPERTY ZV_LAYER_LIBRARIES ${name})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zarvello_link_sdl(TARGET PUBLIC|PRIVATE LIBS...)
# Links SDL (or its companions) to a target of one of ZARVELLO_SDL_FOLDERS, and refuses any other.
# PUBLIC only where the target's own headers speak SDL's types (the backend's do).
function(zarvello_link_sdl name scope)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder IN_LIST ZARVELLO_SDL_FOLDERS)
    message(FATAL_ERROR "${name} (${folder}/) may not link SDL: only ${ZARVELLO_SDL_FOLDERS}")
  endif()
  target_link_libraries(${name} ${scope} ${ARGN})
endfunction()

# zarvello_test(NAME SOURCES... [DEPS targets...])
# A GoogleTest executable whose cases CTest discovers one by one.
function(zarvello_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ZARVELLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ZARVELLO_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  zarvello_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM zv_test_pch)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Test code is built for a short compile rather than for speed: what it drives (the libraries) keeps
# the build type's optimisation, and the test sources, most of the build's time, are compiled at -Og
# with line tables only. Every test parses GoogleTest's headers, so they are parsed once into a
# precompiled header that all tests reuse.
function(zarvello_test_compile_options name)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -Og -g1)
  endif()
endfunction()

function(zarvello_test_pch)
  add_library(zv_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
  target_link_libraries(zv_test_pch PRIVATE GTest::gtest GTest::gmock)
  zarvello_test_compile_options(zv_test_pch)
  target_precompile_headers(zv_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <algorithm> <filesystem> <functional> <map> <memory> <optional> <string> <string_view> <vector>)
endfunction()

# zarvello_bench(NAME SOURCES... [DEPS targets...])
# A Google Benchmark program; not part of ctest: benchmarks measure, tests judge.
function(zarvello_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE ZARVELLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# The targets of `name`'s links, and theirs, that are libraries of the layers.
function(zarvello_reached name out)
  set(reached "")
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo t)
    get_target_property(links ${t} LINK_LIBRARIES)
    foreach(dep IN LISTS links)
      if(TARGET ${dep} AND NOT dep IN_LIST reached)
        get_target_property(dep_layer ${dep} ZV_LAYER)
        if(dep_layer)
          list(APPEND reached ${dep})
          list(APPEND todo ${dep})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

# Stops the configuration where libraries of the layers link each other, directly or through others
# (play and scoring did): a library builds on those it links, never on one that links it. A folder
# may hold a library on each side of another folder's: game/ui's zv_ui sits below play, and its
# music-pulsed decorations (zv_ui_audio) above it.
function(zarvello_check_link_cycles)
  get_property(libraries GLOBAL PROPERTY ZV_LAYER_LIBRARIES)
  foreach(lib IN LISTS libraries)
    zarvello_reached(${lib} reached)
    if(lib IN_LIST reached)
      foreach(other IN LISTS reached)
        zarvello_reached(${other} back)
        if(lib IN_LIST back AND NOT other STREQUAL lib)
          message(FATAL_ERROR "${lib} and ${other} link each other, through what they link")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
