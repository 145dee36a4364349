#pragma once
// What the seed writer's parts share: each seed goes to <folder>/<target>/<name>.

#include "fuzz/FuzzSupport.h"

#include <string>

namespace seeds {
void Put(const std::string& target, const std::string& name, const fuzz::Bytes& bytes);
// SVG files from our own writers and from a generator of small drawings.
void SvgDrawings();
// Small DNG files, mosaic and linear, for the camera-RAW decoder.
void CameraRawFiles();
} // namespace seeds
