# The program's own code, in two libraries: the floors below the view
# (raster up to document) and the view with the application above them. The
# lower one links on its own, so no object of it reaches the view or the
# application, and the tests of a floor below the view can link only it. The
# program links both as static archives. A test build links them as shared
# libraries instead: about forty test programs and tools each carried a copy
# of the whole code (some 200 MB apiece with the sanitizers), and disk and
# link time went to copies.
option(VISTREL_SHARED_CORE "Link the program's code as shared libraries" ${VISTREL_TESTS})
set(VISTREL_LOWER_FOLDERS raster objects document controls effects library exchange animation)
set(VISTREL_FOLDERS ${VISTREL_LOWER_FOLDERS} view app)

function(vistrel_folder_sources out)
  set(sources "")
  foreach(folder ${ARGN})
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(REMOVE_ITEM folder_sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(vistrel_program_library name)
  if(VISTREL_SHARED_CORE)
    add_library(${name} SHARED ${ARGN})
    # Same objects as the static archive's: no export macro of its own.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    # The engine compiles some of the same sources with its own variant; the
    # library's calls must reach its own copies whatever the load order. Data
    # still binds through the global scope, so a global has one address
    # everywhere. Every symbol must be found below it.
    target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions -Wl,--no-undefined)
  else()
    add_library(${name} STATIC ${ARGN})
  endif()
  # Only the platform's headers: every floor of the program may see them.
  vistrel_precompile_headers(${name} platform/framework/Exceptions.h platform/framework/MessageBox.h
    platform/windowing/WindowApi.h)
endfunction()

vistrel_folder_sources(vistrel_lower_sources ${VISTREL_LOWER_FOLDERS})
# Sources of the engine library that the program compiles into itself too.
foreach(src engine/imaging/GaussianRecBlur.cpp engine/imaging/GaussianRecBlurStack.cpp
            engine/imaging/GaussianRecBlurYoung.cpp)
  list(APPEND vistrel_lower_sources ${CMAKE_SOURCE_DIR}/${src})
endforeach()
vistrel_program_library(VistrelLowerFloors ${vistrel_lower_sources})
target_link_libraries(VistrelLowerFloors PUBLIC VistrelPlatform ZLIB::ZLIB)

vistrel_folder_sources(vistrel_upper_sources view view/tools app)
vistrel_program_library(VistrelCore ${vistrel_upper_sources})
target_link_libraries(VistrelCore PUBLIC VistrelLowerFloors)

# Links every object of the program's code into a program that needs them
# all, registrations included: a shared library has them all; from the
# archives they are taken whole.
function(vistrel_link_whole_code target)
  if(VISTREL_SHARED_CORE)
    target_link_libraries(${target} PRIVATE VistrelCore)
  else()
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,VistrelCore>")
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_VistrelLowerFloors WHOLE_ARCHIVE)
  endif()
endfunction()

add_executable(Vistrel ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(Vistrel PRIVATE VistrelCore)
# The program loads the tracing library from its own folder: build it alongside.
add_dependencies(VistrelCore quenlib)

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
add_dependencies(VistrelCore about_picture)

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
add_dependencies(VistrelCore animation_thumbs)
