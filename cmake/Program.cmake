# The program's own code, one library per floor (docs/architecture.md), each linking
# only the floors below it: raster (with the engine's blur sources the
# program compiles in), objects, the middle floor (animation, exchange,
# library, effects and controls, whose folders use each other), document, the
# view with its tools, and the application. Every floor links with
# --no-undefined, so a call from a lower floor into a higher one fails to link
# wherever it hides.
#
# A test build links them as shared libraries: about forty test programs and
# tools each carried a copy of the whole code (some 200 MB apiece with the
# sanitizers), and disk and link time went to copies. Otherwise the program
# links them as static archives, and each floor is linked once more on its
# own as a shared library that nothing loads, only to check it (under
# floor-check/ of the build, never installed).
option(VISTREL_SHARED_CORE "Link the program's code as shared libraries" ${VISTREL_TESTS})
set(VISTREL_FLOORS raster objects middle document view app)
set(VISTREL_FLOOR_raster raster)
set(VISTREL_FLOOR_objects objects)
set(VISTREL_FLOOR_middle animation exchange library effects controls)
set(VISTREL_FLOOR_document document)
set(VISTREL_FLOOR_view view view/tools)
set(VISTREL_FLOOR_app app)
set(VISTREL_FLOOR_raster_TARGET VistrelRaster)
set(VISTREL_FLOOR_objects_TARGET VistrelObjects)
set(VISTREL_FLOOR_middle_TARGET VistrelMiddle)
set(VISTREL_FLOOR_document_TARGET VistrelDocument)
set(VISTREL_FLOOR_view_TARGET VistrelView)
set(VISTREL_FLOOR_app_TARGET VistrelApp)

function(vistrel_floor_library name below)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(REMOVE_ITEM folder_sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(name STREQUAL "VistrelRaster")
    # Sources of the engine library that the program compiles into itself too.
    foreach(src engine/imaging/GaussianRecBlur.cpp engine/imaging/GaussianRecBlurStack.cpp
                engine/imaging/GaussianRecBlurYoung.cpp)
      list(APPEND sources ${CMAKE_SOURCE_DIR}/${src})
    endforeach()
  endif()
  if(VISTREL_SHARED_CORE)
    add_library(${name} SHARED ${sources})
    # Same objects as the static archive's: no export macro of its own.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    # The engine compiles some of the same sources with its own variant; the
    # library's calls must reach its own copies whatever the load order. Data
    # still binds through the global scope, so a global has one address
    # everywhere.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
    vistrel_no_undefined(${name} LOADED)
  else()
    add_library(${name} STATIC ${sources})
    # The check: the whole archive as a shared library over the floors below.
    set(check ${CMAKE_BINARY_DIR}/floor-check/${name}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "// The floor ${name}, linked on its own: see cmake/Program.cmake.\n")
    add_library(${name}FloorCheck SHARED ${check})
    target_link_libraries(${name}FloorCheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    set_target_properties(${name}FloorCheck PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor-check)
    vistrel_no_undefined(${name}FloorCheck CHECK)
  endif()
  target_link_libraries(${name} PUBLIC ${below})
  # Only the platform's headers: every floor of the program may see them.
  vistrel_precompile_headers(${name} platform/framework/Exceptions.h platform/framework/MessageBox.h
    platform/windowing/WindowApi.h)
endfunction()

# Each floor links the one below, and so every floor under that.
set(below VistrelPlatform ZLIB::ZLIB)
foreach(floor ${VISTREL_FLOORS})
  vistrel_floor_library(${VISTREL_FLOOR_${floor}_TARGET} "${below}" ${VISTREL_FLOOR_${floor}})
  set(below ${VISTREL_FLOOR_${floor}_TARGET})
endforeach()

# The whole of the program's code, for the program and the tools that run it.
add_library(VistrelCore INTERFACE)
target_link_libraries(VistrelCore INTERFACE VistrelApp)

# Links every object of the program's code into a program that needs them
# all, registrations included: a shared library has them all; from the
# archives they are taken whole.
function(vistrel_link_whole_code target)
  if(VISTREL_SHARED_CORE)
    target_link_libraries(${target} PRIVATE VistrelCore)
    return()
  endif()
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,VistrelApp>")
  # The floors below come in as its dependencies: taken whole too.
  foreach(floor ${VISTREL_FLOORS})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${VISTREL_FLOOR_${floor}_TARGET} WHOLE_ARCHIVE)
  endforeach()
endfunction()

add_executable(Vistrel ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(Vistrel PRIVATE VistrelCore)
# The program loads the tracing library from its own folder: build it alongside.
add_dependencies(VistrelApp quenlib)

# Factory text files the program reads beside itself.
configure_file(${CMAKE_SOURCE_DIR}/tools/factory/Animation/template.html
  ${CMAKE_BINARY_DIR}/bin/Animation/template.html COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/factory/effect-files.html
  ${CMAKE_BINARY_DIR}/bin/effect-files.html COPYONLY)

# The About box's picture (bitmap 104), drawn at build time by our own
# generator and read beside the program.
find_package(PNG REQUIRED)
add_executable(make_about_picture ${CMAKE_SOURCE_DIR}/tools/factory/MakeAboutPicture.cpp)
target_link_libraries(make_about_picture PRIVATE PNG::PNG)
set_target_properties(make_about_picture PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/about.png ${CMAKE_BINARY_DIR}/bin/about@2x.png
  COMMAND make_about_picture ${CMAKE_BINARY_DIR}/bin
  DEPENDS make_about_picture
  COMMENT "Drawing the About picture")
add_custom_target(about_picture ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/about.png ${CMAKE_BINARY_DIR}/bin/about@2x.png)
add_dependencies(VistrelApp about_picture)

# The mouse-cursor tool's library objects (Objects/arrow.sww and arrow2.sww),
# written at build time by the program's own record writer.
add_executable(make_cursor_arrows ${CMAKE_SOURCE_DIR}/tools/factory/MakeCursorArrows.cpp)
target_link_libraries(make_cursor_arrows PRIVATE VistrelCore)
set_target_properties(make_cursor_arrows PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools
  BUILD_RPATH ${CMAKE_BINARY_DIR}/bin)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/Objects/arrow.sww ${CMAKE_BINARY_DIR}/bin/Objects/arrow2.sww
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:make_cursor_arrows> ${CMAKE_BINARY_DIR}/bin
  DEPENDS make_cursor_arrows
  COMMENT "Writing the mouse-cursor arrows")
add_custom_target(cursor_arrows ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/Objects/arrow.sww)
add_dependencies(Vistrel cursor_arrows)

# The frame size presets' thumbnails (Animation/web.bmp and user.bmp), drawn
# at build time by our own generator.
add_executable(make_animation_thumbs ${CMAKE_SOURCE_DIR}/tools/factory/MakeAnimationThumbs.cpp)
set_target_properties(make_animation_thumbs PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/Animation/web.bmp ${CMAKE_BINARY_DIR}/bin/Animation/user.bmp
  COMMAND make_animation_thumbs ${CMAKE_BINARY_DIR}/bin
  DEPENDS make_animation_thumbs
  COMMENT "Drawing the frame size presets' thumbnails")
add_custom_target(animation_thumbs ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/Animation/web.bmp)
add_dependencies(VistrelApp animation_thumbs)

# The one place that installs every floor's services names each member: a
# service a floor adds and the start leaves out fails to compile there.
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/StartupHooks.cpp PROPERTIES
  COMPILE_OPTIONS -Werror=missing-field-initializers)
