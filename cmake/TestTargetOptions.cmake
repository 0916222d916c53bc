# Test programs are many small sources around one heavy header: they share a precompiled gtest and are
# optimised less than the code they test, which keeps the build short on small machines.
function(ryx_test_target_options target)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <cstdint> <memory> <string> <vector>)
  if(NOT RYX_FUZZ AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
