# Compiles a target's sources in batches of sixteen: each header is parsed once per batch instead of once
# per source, which makes a full build several times quicker on small machines.
#
# A batch is one translation unit, so the file-local names of its sources (unnamed namespaces, static
# functions and constants) must differ from file to file. When a new source clashes with another:
# - the same constant or helper in two files goes once into a shared header (colours: app/Colours.h,
#   the current language: language/CurrentLanguage.h, tests: support/TestKeys.h, TestTolerances.h,
#   TestClock.h; tools: tools/ToolSupport.h);
# - a name that only happens to be the same gets a name of its file ("createShakeCameraCall",
#   "MENU_VIEW_WIDTH", not "createCall", "VIEW_WIDTH");
# - a source that must stay an object of its own (another program links its own copy of it, or it
#   cannot share a unit) is kept out of the batches:
#     set_source_files_properties(src/world/Hull.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
#   in the CMakeLists.txt that adds the target's sources (sources with compile definitions of their own
#   stay out by themselves).
# Configuring with -DRYX_UNITY_BUILD=OFF compiles every source alone, to check that each includes what
# it uses.
option(RYX_UNITY_BUILD "Compile the engine, the game, the tools and their tests in batches" ON)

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
