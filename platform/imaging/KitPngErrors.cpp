/*
 * Turns a libpng error into a nonlocal jump with value 1.
 */
#include "platform/imaging/KitPng.h"

namespace kit {

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

} // namespace kit
