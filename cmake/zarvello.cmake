# zarvello_library(NAME SOURCES... [DEPS targets...])
# One static library per layer or subsystem; its public include root is the repository root, so
# code includes "engine/world.h", "platform/midi/midi_file.h", "game/play/lane.h".
function(zarvello_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
