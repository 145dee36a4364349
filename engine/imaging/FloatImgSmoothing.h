#pragma once
// Private to the float image's anisotropic smoothing.

#include <vector>

namespace torvane {
namespace floatimg {

// The streamline directions, in degrees, for an angle step of da: from
// (360 mod floor(da)) / 2 on in steps of da while below 360. A step below
// one degree counts as one; none for da <= 0.
std::vector<float> StreamlineAngles(float da);

} // namespace floatimg
} // namespace torvane
