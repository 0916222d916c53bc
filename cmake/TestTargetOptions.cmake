# Test programs are many small sources around one heavy header: they share a precompiled gtest and are
# optimised less than the code they test, which keeps the build short on small machines. The first test
# program makes the precompiled header; the others reuse it rather than each making its own.
function(ryx_test_target_options target)
  get_property(header_owner GLOBAL PROPERTY RYX_TEST_PRECOMPILED_HEADER_OWNER)
  if(header_owner)
    target_precompile_headers(${target} REUSE_FROM ${header_owner})
  else()
    target_precompile_headers(${target} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <cstdint> <memory> <string> <vector>)
    set_property(GLOBAL PROPERTY RYX_TEST_PRECOMPILED_HEADER_OWNER ${target})
  endif()
  if(NOT RYX_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
