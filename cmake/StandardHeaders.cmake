# The standard library's headers that the batches of the engine, the game and the tools include, compiled
# once into a precompiled header that those targets share: parsing them again took about a fifth of each
# batch's time. Made by a unit of its own with the targets' common flags, as GCC and clang use a
# precompiled header only where it was made with the same options; target definitions of their own do
# not touch these headers.
#
# With the batches off (-DRYX_UNITY_BUILD=OFF) no header is forced in, so that each source is checked to
# include what it uses.
function(ryx_standard_headers target)
  if(NOT RYX_UNITY_BUILD)
    return()
  endif()
  if(NOT TARGET ryx_standard_precompiled_header)
    set(unit ${CMAKE_BINARY_DIR}/standard_precompiled_header.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "// The standard headers' precompiled header is made beside this unit.\n")
    add_library(ryx_standard_precompiled_header OBJECT ${unit})
    target_precompile_headers(ryx_standard_precompiled_header PRIVATE
      <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque>
      <functional> <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread>
      <unordered_map> <vector>)
  endif()
  target_precompile_headers(${target} REUSE_FROM ryx_standard_precompiled_header)
endfunction()
