#pragma once
// The calling contract of the tracing library "quenlib": a shared library
// beside the program with four C entry points that the program looks up by
// name. The library traces dark shapes on a light 24-bit picture and keeps the
// result until the next trace or CleanUp.

#include <cstdint>

// File name of the library in the program's folder.
#define QUENLIB_FILE_NAME "quenlib.so"

extern "C" {

// Progress of a trace: report receives positions 0..255 as the work advances,
// on the thread that called SetBitmap.
struct QuenProgress {
    void (*report)(void* context, int position);
    void* context;
};

// pixels: width × height × 3 bytes, rows from the top down, no padding.
// Returns 1 when the picture was traced, 0 when it was refused (no pixels, a
// size not above zero, or more than 2^31 bytes); a refused call leaves no
// results. option1, option2 and option3 are accepted and change nothing: the
// trace always uses the tracer's default settings.
typedef int (*QuenSetBitmap)(const unsigned char* pixels, int width, int height, QuenProgress* progress,
                             int option1, double option2, int option3);
// Number of result items of the last trace.
typedef int (*QuenGetDataCount)();
// The item's type, and its position in pixels (x right, y down from the top
// row) through x and y. Types: 6 starts a figure at its first point, 2 a
// corner, 4 one of the three points of a cubic (two controls, then the end).
// An index outside the results answers QUEN_NO_ITEM and writes nothing.
typedef int (*QuenGetData)(int index, double* x, double* y);
// Releases the results.
typedef void (*QuenCleanUp)();

} // extern "C"

// Callers skip items of this type and above.
#define QUEN_NO_ITEM 8
