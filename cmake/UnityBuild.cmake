# Compiles a target's sources in batches of sixteen: each header is parsed once per batch instead of once
# per source, which makes a full build several times quicker on small machines.
option(RYX_UNITY_BUILD "Compile the engine and its tests in batches" ON)

function(ryx_unity_build target)
  if(RYX_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC takes the batched sources for headers and would warn of every test fixture in an unnamed
      # namespace.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
