# Pixel results must match worked numbers to the bit: no fast-math, no fused
# multiply-add contraction. Release builds at -O3 because g++ 12 at -O2 leaves
# simple pixel loops scalar.
add_compile_options(-Wall -Wextra -Wno-unused-parameter -ffp-contract=off -fno-fast-math)
set(CMAKE_CXX_FLAGS_RELEASE "-O3 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O3 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O3 -g -DNDEBUG")

if(VISTREL_SANITIZE)
  set(san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${san})
  add_link_options(${san})
endif()

# Fuzzing builds instrument every library for coverage; the fuzz executables add libFuzzer's main.
if(VISTREL_FUZZ)
  set(fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${fuzz_flags})
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the large executables of the sanitizer and benchmark builds in
# about a third of ld.bfd's processor time, and every program of the tree
# links the program's core. The clang builds keep ld.bfd: a fuzz target
# linked by lld crashed at start, while the libraries were relocated, in the
# resolver of a function chosen by processor (an IFUNC of clang's).
find_program(VISTREL_LLD ld.lld)
if(VISTREL_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=lld)
endif()

# The program's core is a static archive that most executables link: a thin
# archive only names its objects, so it is not copied whole (hundreds of
# megabytes in the sanitizer build) after every change of one source.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# A shared library whose every symbol must be found in what it links: a call
# from a lower floor into a higher one then fails to link. clang links its
# sanitizers' run time into the executable only, so a sanitized library names
# it as undefined: a library only linked as a check takes the shared run time
# instead, while one that is loaded must not bring a second run time and goes
# unchecked in the clang builds (the fuzz targets').
function(vistrel_no_undefined target use)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (VISTREL_SANITIZE OR VISTREL_FUZZ))
    if(use STREQUAL "CHECK")
      target_link_options(${target} PRIVATE -shared-libsan -Wl,--no-undefined)
    endif()
  else()
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
