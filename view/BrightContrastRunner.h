#pragma once
// The brightness and contrast dialog as the canvas view runs it over the
// current object's pixels. The dialog lives in the application; the program
// installs a runner over it at start, tests install their own. Without a
// runner the command does nothing.

#include "platform/framework/Types.h"

#include <functional>

class CVistrelView;

// Runs the dialog modally on pixels (width x height x 4 bytes) that it changes
// as its preview, with backup the untouched copy; answers IDOK or another end.
using BrightContrastRunner =
    std::function<int(BYTE* pixels, const BYTE* backup, int width, int height, CVistrelView* view)>;

// Installs the runner (an empty one for none); answers the one it replaced.
BrightContrastRunner SetBrightContrastRunner(BrightContrastRunner runner);
