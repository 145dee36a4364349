# Run by ctest before testing, from the include file each test program
# writes (see tests/CMakeLists.txt). Lists the program's Google Test cases and
# registers them: one ctest test per test suite, whose cases run in one
# process, or one per case for programs whose cases each need a process of
# their own (those that start the whole program on a display).
#
# Set by the include file: vistrel_exe, vistrel_listing, vistrel_workdir,
# vistrel_name_prefix, vistrel_env, vistrel_config_home, vistrel_labels,
# vistrel_launcher (a command each case runs under, or empty), vistrel_lock,
# vistrel_per_case and vistrel_serial (a pattern of the names of tests that
# run with no other test beside them, or empty).

if(NOT EXISTS "${vistrel_exe}")
  add_test("${vistrel_name_prefix}NOT_BUILT" "${vistrel_exe}")
  return()
endif()

if(NOT EXISTS "${vistrel_listing}" OR "${vistrel_exe}" IS_NEWER_THAN "${vistrel_listing}")
  execute_process(COMMAND "${vistrel_exe}" --gtest_list_tests
    WORKING_DIRECTORY "${vistrel_workdir}" TIMEOUT 60
    OUTPUT_VARIABLE listing ERROR_VARIABLE listing_error RESULT_VARIABLE listing_result)
  if(NOT listing_result EQUAL 0)
    # A program that cannot list its cases shows up as one failing test.
    add_test("${vistrel_name_prefix}LISTING_FAILED" "${vistrel_exe}" --gtest_list_tests)
    return()
  endif()
  file(WRITE "${vistrel_listing}" "${listing}")
endif()

file(READ "${vistrel_listing}" listing)
# Parameter comments ("  # GetParam() = ...") may hold characters that would
# break a CMake list; names never do.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

function(vistrel_register name filter)
  add_test("${name}" ${vistrel_launcher} "${vistrel_exe}" "--gtest_filter=${filter}")
  string(MAKE_C_IDENTIFIER "${name}" folder)
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${vistrel_workdir}"
    LABELS "${vistrel_labels}"
    ENVIRONMENT "${vistrel_env};XDG_CONFIG_HOME=${vistrel_config_home}/${folder}")
  if(vistrel_launcher)
    # The desktop portal's wlroots back end writes each screenshot to one
    # fixed file under /tmp: the Wayland sessions take turns.
    set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK wayland-session)
  elseif(vistrel_lock AND DEFINED ENV{VISTREL_X11_RESOURCES})
    # tools/with-wm.sh started several displays and named them in that
    # resource file: each test takes one of them for itself.
    set_tests_properties("${name}" PROPERTIES RESOURCE_GROUPS "displays:1")
  elseif(vistrel_lock)
    set_tests_properties("${name}" PROPERTIES RESOURCE_LOCK "${vistrel_lock}")
  endif()
  if(vistrel_serial AND name MATCHES "${vistrel_serial}")
    set_tests_properties("${name}" PROPERTIES RUN_SERIAL TRUE)
  endif()
  if(vistrel_per_case)
    # A suite's skipped case must not hide its failed ones, so only a test of
    # one case reads as skipped.
    set_tests_properties("${name}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  endif()
endfunction()

set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*\\.)$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT vistrel_per_case)
      vistrel_register("${vistrel_name_prefix}${suite}*" "${suite}*")
    endif()
  elseif(vistrel_per_case AND line MATCHES "^  ([^ ]+)$")
    vistrel_register("${suite}${CMAKE_MATCH_1}" "${suite}${CMAKE_MATCH_1}")
  endif()
endforeach()
