# The engine library TorvaneDll_U: its own folders, plus the sources of the
# program that it compiles with TORVANE_BUILD (the engine's variant of them).
set(TORVANE_FROM_PROGRAM
  raster/LaplacePyramid.cpp
  raster/LUTfunc.cpp
  raster/PackedPixels.cpp
  raster/OctreeQuantizer.cpp
  raster/MemDC2.cpp
  controls/MultiControl.cpp
  controls/MultiControlLayout.cpp
  controls/MultiControlPaint.cpp
  controls/MultiControlTracks.cpp
  controls/MultiControlFlat.cpp
  controls/MultiControlMouse.cpp
  controls/MultiControlFiles.cpp
  controls/InPlaceComboBox.cpp
  controls/InplaceEdit.cpp
  controls/BlackXYSliderInline.cpp
  controls/CurveSpline.cpp
)

file(GLOB torvane_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/imaging/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/nodes/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/script/*.cpp)
foreach(src ${TORVANE_FROM_PROGRAM})
  if(EXISTS ${CMAKE_SOURCE_DIR}/${src})
    list(APPEND torvane_sources ${CMAKE_SOURCE_DIR}/${src})
  endif()
endforeach()

# FFTW3 in single precision does the engine's Fourier transforms; LibRaw
# decodes camera RAW files, in a process of its own (torvane_raw_decoder,
# beside the library), so that its faults on a hostile file do not end the
# program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFTW3F REQUIRED IMPORTED_TARGET fftw3f)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
# AngelScript runs the script node's scripts; its add-on library brings the
# math functions and the array type scripts use.
find_path(ANGELSCRIPT_INCLUDE_DIR angelscript.h REQUIRED)
find_library(ANGELSCRIPT_LIBRARY angelscript REQUIRED)
find_library(ANGELSCRIPT_ADDON_LIBRARY angelscript-addon REQUIRED)

# Floating-point selects in these loops become vector blends only when the
# compiler may assume that comparisons do not trap; results stay the same
# bits (nothing is reordered or contracted).
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/imaging/NoiseReduction.cpp
  PROPERTIES COMPILE_OPTIONS -fno-trapping-math)

if(torvane_sources)
  add_library(TorvaneDll_U SHARED ${torvane_sources})
  target_compile_definitions(TorvaneDll_U PRIVATE TORVANE_BUILD=1)
  target_link_libraries(TorvaneDll_U PUBLIC VistrelPlatform ZLIB::ZLIB PRIVATE PkgConfig::FFTW3F
    ${ANGELSCRIPT_ADDON_LIBRARY} ${ANGELSCRIPT_LIBRARY})
  target_include_directories(TorvaneDll_U PRIVATE ${ANGELSCRIPT_INCLUDE_DIR})
  vistrel_precompile_headers(TorvaneDll_U platform/framework/Exceptions.h engine/GraphParamKinds.h
    engine/NodeTypes.h engine/nodes/NodeParams.h engine/GraphMaster.h)
  # The program compiles some of the same sources; the library's own calls
  # must reach its own copies, never the executable's.
  target_link_options(TorvaneDll_U PRIVATE -Wl,-Bsymbolic)
  # Nor may it need anything of the program's floors.
  vistrel_no_undefined(TorvaneDll_U LOADED)
  add_executable(torvane_raw_decoder ${CMAKE_SOURCE_DIR}/engine/rawdecoder/RawDecoderMain.cpp
    ${CMAKE_SOURCE_DIR}/engine/imaging/CameraRawOutput.cpp)
  target_link_libraries(torvane_raw_decoder PRIVATE PkgConfig::LIBRAW)
  add_dependencies(TorvaneDll_U torvane_raw_decoder)
  # The program binds the engine's exports when it is loaded; the engine is
  # on the raster's floor, and the program's own copies of the shared sources
  # come first in the lookup.
  target_link_libraries(VistrelRaster PUBLIC TorvaneDll_U)
endif()

# Factory pictures the engine reads beside the program: the film presets
# (film/) and the Scope Monitor's graticules (Modules/), drawn at build time
# by our own generator.
find_package(PNG REQUIRED)
add_executable(make_factory_data ${CMAKE_SOURCE_DIR}/tools/factory/MakeFactoryData.cpp)
target_link_libraries(make_factory_data PRIVATE PNG::PNG)
set_target_properties(make_factory_data PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(factory_pictures film/warm_1.png film/cool_1.png film/faded_1.png film/mono_1.png film/vivid_1.png
  Modules/vectorscope.png Modules/waveform.png Modules/rgbparade.png)
list(TRANSFORM factory_pictures PREPEND ${CMAKE_BINARY_DIR}/bin/)
add_custom_command(OUTPUT ${factory_pictures}
  COMMAND make_factory_data ${CMAKE_BINARY_DIR}/bin
  DEPENDS make_factory_data
  COMMENT "Drawing the film presets and scope graticules")
add_custom_target(factory_pictures ALL DEPENDS ${factory_pictures})

# The node icons, "Modules/<icon>.png" for every icon name of the node
# catalogue and the pictures of minimised groups and plug-ins: our own SVG
# drawings beside the kit's icons, drawn as 24-bit PNG at build time.
add_executable(make_node_icons ${CMAKE_SOURCE_DIR}/tools/factory/MakeNodeIcons.cpp)
target_link_libraries(make_node_icons PRIVATE VistrelPlatform PNG::PNG)
set_target_properties(make_node_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
file(GLOB node_icon_drawings CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/uikit/node-icons/*.svg)
set(node_icon_pictures "")
foreach(drawing ${node_icon_drawings})
  get_filename_component(icon ${drawing} NAME_WE)
  list(APPEND node_icon_pictures ${CMAKE_BINARY_DIR}/bin/Modules/${icon}.png)
endforeach()
add_custom_command(OUTPUT ${node_icon_pictures}
  COMMAND make_node_icons ${CMAKE_SOURCE_DIR}/platform/uikit/node-icons ${CMAKE_BINARY_DIR}/bin
  DEPENDS make_node_icons ${node_icon_drawings}
  COMMENT "Drawing the node icons")
add_custom_target(node_icons ALL DEPENDS ${node_icon_pictures})
