# Test programs are many small sources around one heavy header: they share a precompiled gtest and are not
# optimised (the code they test is), which keeps the build short on small machines: their own code mostly
# calls into the engine and the game, so they run about as fast. In the sanitizer tree too, where
# instrumented code takes longest to optimise; there their own code keeps the sanitizers but not the fuzzer's
# coverage counters, which only the fuzz targets read.
#
# The precompiled header is made once, by a unit of its own that defines no macros beyond gtest's: GCC
# uses a precompiled header only where each macro it was made with is defined alike, and the test
# programs define macros of their own.
function(ryx_test_precompiled_header_owner result)
  if(NOT TARGET ryx_test_precompiled_header)
    set(unit ${CMAKE_BINARY_DIR}/test_precompiled_header.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "// The test programs' precompiled header is made beside this unit.\n")
    add_library(ryx_test_precompiled_header OBJECT ${unit})
    target_link_libraries(ryx_test_precompiled_header PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(ryx_test_precompiled_header PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <cstdint> <memory> <string> <vector>)
    ryx_test_optimisation(ryx_test_precompiled_header)
  endif()
  set(${result} ryx_test_precompiled_header PARENT_SCOPE)
endfunction()

function(ryx_test_optimisation target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(RYX_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

function(ryx_test_target_options target)
  ryx_test_precompiled_header_owner(owner)
  target_precompile_headers(${target} REUSE_FROM ${owner})
  ryx_test_optimisation(${target})
endfunction()
