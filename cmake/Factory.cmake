# The content the program ships beside itself, made at build time by our own
# tools in tools/factory from our own definitions: the effect files, the
# styles and library objects with their thumbnails, and the help manual; and
# the rules that install the program folder.

# The factory effect files ("Torvane/", "TorvaneShape/"), written through the
# engine's own writer with thumbnails the engine renders, and the effect files
# the tests run (torvane-fixtures/). One run writes them all.
if(TARGET TorvaneDll_U)
  add_executable(make_factory_effects ${CMAKE_SOURCE_DIR}/tools/factory/MakeFactoryEffects.cpp)
  target_link_libraries(make_factory_effects PRIVATE TorvaneDll_U)
  set_target_properties(make_factory_effects PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
    BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
  set(TORVANE_TEST_EFFECTS ${CMAKE_BINARY_DIR}/torvane-fixtures)
  set(factory_effects_stamp ${CMAKE_BINARY_DIR}/tools/factory_effects.stamp)
  add_custom_command(OUTPUT ${factory_effects_stamp} ${TORVANE_TEST_EFFECTS}/blur_curves_blend.nodfx
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
      $<TARGET_FILE:make_factory_effects> ${CMAKE_BINARY_DIR}/bin ${TORVANE_TEST_EFFECTS}
    COMMAND ${CMAKE_COMMAND} -E touch ${factory_effects_stamp}
    # The film effects name the film presets, which must be there first.
    DEPENDS make_factory_effects ${factory_pictures}
    COMMENT "Writing the factory effect files")
  add_custom_target(factory_effects ALL DEPENDS ${factory_effects_stamp})
endif()

# The factory styles ("Styles/<tab>/"), paint styles ("NPR/") and library objects ("Objects/<section>/")
# with their thumbnails, written and rendered by the program's own code.
add_executable(make_factory_library ${CMAKE_SOURCE_DIR}/tools/factory/MakeFactoryLibrary.cpp
  ${CMAKE_SOURCE_DIR}/tools/factory/FactoryObjects.cpp ${CMAKE_SOURCE_DIR}/tools/factory/FactoryPaintStyles.cpp)
target_link_libraries(make_factory_library PRIVATE VistrelCore)
set_target_properties(make_factory_library PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
set(factory_library_stamp ${CMAKE_BINARY_DIR}/tools/factory_library.stamp)
add_custom_command(OUTPUT ${factory_library_stamp}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
    $<TARGET_FILE:make_factory_library> ${CMAKE_BINARY_DIR}/bin
  COMMAND ${CMAKE_COMMAND} -E touch ${factory_library_stamp}
  DEPENDS make_factory_library
  COMMENT "Writing the factory styles and library objects")
add_custom_target(factory_library ALL DEPENDS ${factory_library_stamp})
# Building the program gives it its content.
add_dependencies(Vistrel factory_library)
if(TARGET factory_effects)
  add_dependencies(Vistrel factory_effects)
endif()

# The help manual "VistrelZEN.pdf" beside the program, written by our own PDF
# writer from our own text in docs/manual.
add_executable(make_manual ${CMAKE_SOURCE_DIR}/tools/factory/MakeManual.cpp)
target_link_libraries(make_manual PRIVATE VistrelCore ZLIB::ZLIB)
set_target_properties(make_manual PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
file(GLOB manual_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/VistrelZEN.pdf
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
    $<TARGET_FILE:make_manual> ${CMAKE_SOURCE_DIR}/docs/manual/VistrelZEN.txt ${CMAKE_BINARY_DIR}/bin/VistrelZEN.pdf
  DEPENDS make_manual ${manual_sources} ${CMAKE_SOURCE_DIR}/docs/main-window.png
  COMMENT "Writing the help manual")
add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/VistrelZEN.pdf)
add_dependencies(Vistrel manual)

# `cmake --install` copies the program folder (the program, its libraries and
# every piece of factory content beside it) to lib/vistrel and puts a
# "vistrel" command on the path; tests and their helpers stay behind.
install(DIRECTORY ${CMAKE_BINARY_DIR}/bin/ DESTINATION lib/vistrel USE_SOURCE_PERMISSIONS
  PATTERN "test_*" EXCLUDE PATTERN "bench_*" EXCLUDE PATTERN "quenlib_*" EXCLUDE PATTERN "*.part" EXCLUDE
  PATTERN "vistrel_render_templates" EXCLUDE PATTERN "vistrel_icon_sheet" EXCLUDE PATTERN "clipboard_peer" EXCLUDE)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(CREATE_LINK ../lib/vistrel/Vistrel \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/vistrel\" SYMBOLIC)")

# A contact sheet of every factory thumbnail for a person to look at, built
# on request: cmake --build <tree> --target vistrel_contact_sheet, then
# <tree>/tools/vistrel_contact_sheet <tree>/bin sheet.png
add_executable(vistrel_contact_sheet EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/factory/MakeContactSheet.cpp)
target_link_libraries(vistrel_contact_sheet PRIVATE VistrelCore)
set_target_properties(vistrel_contact_sheet PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
