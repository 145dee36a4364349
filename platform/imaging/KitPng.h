#pragma once
// libpng's handlers for the kit's reader and writer: an error leaves through
// libpng's jump back to the setjmp of the C-style function that drives the
// codec (which keeps no C++ object with a destructor in its frame); warnings
// are dropped.

#include <png.h>

namespace kit {

void PngError(png_structp png, png_const_charp message);
void PngWarning(png_structp png, png_const_charp message);

} // namespace kit
