# Batches of sources compiled as one (a unity build). A test source of the
# sanitizer build spends about a third of its processor time on the headers it
# shares with its neighbours (Google Test, the platform, the program's classes)
# and most of the rest on the code their inline functions and templates make,
# once per source: six of the view's test sources took 41 s apart and 13 s as
# one batch. Off (-DVISTREL_UNITY=OFF), every source compiles alone, which is
# the check that each one includes what it uses.
option(VISTREL_UNITY "Compile sources in batches (unity build)" ON)

# The batch size weighs the saving against the work redone after one
# source changes, and keeps batches enough for every core.
set(VISTREL_UNITY_BATCH 8)

function(vistrel_unity target)
  if(VISTREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${VISTREL_UNITY_BATCH})
    # A test's class that derives from a fixture in an unnamed namespace is
    # what g++ warns of in a header, and a batch includes its sources.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    # A batch shares its file scope and every macro: each test source keeps
    # its file-local names in a namespace named after the file and undefines
    # its macros, which tools/check-unity-batches.sh checks.
  endif()
endfunction()

# Sources that cannot share a batch, such as one that sets a macro before its
# includes (tests/UnityAlone.cmake says why for each).
function(vistrel_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
