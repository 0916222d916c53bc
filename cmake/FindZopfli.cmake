# Zopfli ships neither a pkg-config nor a CMake file.
find_path(Zopfli_INCLUDE_DIR zopfli/zlib_container.h)
find_library(Zopfli_LIBRARY NAMES zopfli PATHS /usr/lib /usr/lib/x86_64-linux-gnu)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Zopfli REQUIRED_VARS Zopfli_LIBRARY Zopfli_INCLUDE_DIR)

if(Zopfli_FOUND AND NOT TARGET Zopfli::Zopfli)
  add_library(Zopfli::Zopfli UNKNOWN IMPORTED)
  set_target_properties(Zopfli::Zopfli PROPERTIES
    IMPORTED_LOCATION "${Zopfli_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Zopfli_INCLUDE_DIR}")
endif()
