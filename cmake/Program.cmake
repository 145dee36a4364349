# The program's own code: every source of the subsystem folders goes into one
# library that the executable and the per-folder test executables link. The
# program links it as a static archive. A test build links it as one shared
# library instead: about forty test programs and tools each carried a copy of
# the whole core (some 200 MB apiece with the sanitizers), and disk and link
# time went to copies.
option(VISTREL_SHARED_CORE "Link the program's core as a shared library" ${VISTREL_TESTS})
set(VISTREL_FOLDERS raster objects document view controls effects library exchange animation app)

set(vistrel_core_sources "")
foreach(folder ${VISTREL_FOLDERS})
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(REMOVE_ITEM folder_sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
  list(APPEND vistrel_core_sources ${folder_sources})
endforeach()

# Sources of the engine library that the program compiles into itself too.
set(VISTREL_FROM_ENGINE
  engine/imaging/GaussianRecBlur.cpp
  engine/imaging/GaussianRecBlurStack.cpp
  engine/imaging/GaussianRecBlurYoung.cpp
)
foreach(src ${VISTREL_FROM_ENGINE})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${src})
    list(APPEND vistrel_core_sources ${CMAKE_SOURCE_DIR}/${src})
  endif()
endforeach()

if(vistrel_core_sources AND VISTREL_SHARED_CORE)
  add_library(VistrelCore SHARED ${vistrel_core_sources})
  # Same objects as the static archive's: no export macro of its own.
  set_target_properties(VistrelCore PROPERTIES DEFINE_SYMBOL "")
  # The engine compiles some of the same sources with its own variant; the
  # core's calls must reach its own copies whatever the load order. Data still
  # binds through the global scope, so a global has one address everywhere.
  target_link_options(VistrelCore PRIVATE -Wl,-Bsymbolic-functions)
elseif(vistrel_core_sources)
  add_library(VistrelCore STATIC ${vistrel_core_sources})
endif()
# Programs that need every object of the core, registrations included: a
# shared library has them all; from the archive they are taken whole.
if(VISTREL_SHARED_CORE OR NOT vistrel_core_sources)
  set(VISTREL_CORE_WHOLE VistrelCore)
else()
  set(VISTREL_CORE_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,VistrelCore>")
endif()
if(vistrel_core_sources)
  target_link_libraries(VistrelCore PUBLIC VistrelPlatform ZLIB::ZLIB)
  # Only the platform's headers: every floor of the program may see them.
  vistrel_precompile_headers(VistrelCore platform/framework/Exceptions.h platform/framework/MessageBox.h
    platform/windowing/WindowApi.h)
else()
  add_library(VistrelCore INTERFACE)
  target_link_libraries(VistrelCore INTERFACE VistrelPlatform ZLIB::ZLIB)
endif()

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
