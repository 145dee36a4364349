# Precompiled headers where they pay. clang reads a precompiled header
# lazily, and the fuzz build (clang) spends a third less processor time on a
# source of the program that way. g++ loads the whole of its precompiled
# header into every compile: in the sanitizer build that cost as much as it
# saved, so the g++ builds parse their headers as written.
#
# A header named here is in every source of the target before its first line:
# name only headers that take no macro from the source that includes them.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VISTREL_PCH ON)
  # ccache keeps a compile against a precompiled header only when the header
  # holds no time stamp and when it may take a header written during the build.
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  if(CCACHE_PROGRAM)
    set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
else()
  set(VISTREL_PCH OFF)
endif()

set(VISTREL_PCH_STANDARD <algorithm> <cmath> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
  <mutex> <string> <vector>)

function(vistrel_precompile_headers target)
  if(NOT VISTREL_PCH)
    return()
  endif()
  set(headers ${VISTREL_PCH_STANDARD})
  foreach(header ${ARGN})
    list(APPEND headers "${CMAKE_SOURCE_DIR}/${header}")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
