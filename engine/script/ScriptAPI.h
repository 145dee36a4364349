#pragma once
// The vocabulary of scripts: the image types "image" and "fimage", the pixel
// values "pixel", "fpixel" and "RGBQUAD", the generator "rndgen", math
// functions and the array type. Pixel accessors check their coordinates and
// raise a script exception ("X Out of range", "Y Out of range", "Channel Out
// of range") instead of touching memory outside an image.

namespace AngelScript {
class asIScriptEngine;
} // namespace AngelScript

namespace torvane {

void RegisterScriptAPI(AngelScript::asIScriptEngine* engine);

} // namespace torvane
