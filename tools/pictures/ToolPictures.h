#pragma once
// Pictures the tools put together: a canvas of 0xAARRGGBB pixels that takes
// other pictures drawn over it and is written as a PNG file; and running a
// tool once per device pixel ratio.

#include "platform/framework/String.h"

#include <string>
#include <vector>

struct ToolPicture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;

    ToolPicture() = default;
    ToolPicture(int w, int h, DWORD fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // Draws a picture of width x height pixels over this one at (x, y),
    // blending by its alpha; what falls outside is left out.
    void Draw(const std::vector<DWORD>& picture, int w, int h, int x, int y);
    void Fill(int x, int y, int w, int h, DWORD colour);
    // Writes RGBA PNG; false when the file cannot be written.
    bool WritePng(const std::string& path) const;
};

// The device pixel ratio the tool runs at, taken from "--scale N" in argv.
// Without it the tool runs itself once with "--scale 1" and once with
// "--scale 2" and returns their combined exit code in *exitCode (true then:
// the caller ends with that code). With it, the toolkit is told to draw at
// that ratio (offscreen unless a platform is chosen) and false is returned.
bool RunOncePerScale(int argc, char** argv, int& scale, int& exitCode);
