#pragma once
// The program's own GIF codec: reads the first image of a GIF file into
// 24-bit pixels and writes an 8-bit indexed image as a one-image GIF file.
// All working state lives in the call (and in the caller's GifDecodeState),
// so calls on different threads do not disturb each other.

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Types.h"

enum GifError {
    GIF_OK = 0,
    GIF_OUT_OF_MEMORY = 1, // also for images too large to hold
    GIF_CANNOT_OPEN = 2,
    GIF_READ_ERROR = 3,
    GIF_WRITE_ERROR = 4,
    GIF_EMPTY_PATH = 5,
    GIF_NOT_A_GIF = 8,
};

// One per call, owned by the caller; the writer uses only `error`.
struct GifDecodeState {
    int error = GIF_OK;
    int zeroBlockSeen = 0; // 1 when the last data sub-block read had length 0
    int screenWidth = 0;
    int screenHeight = 0;
    BYTE globalRed[256] = {};
    BYTE globalGreen[256] = {};
    BYTE globalBlue[256] = {};
    int tableSize = 0;
    int colorResolution = 0;
    int backgroundIndex = 0;
    int aspectRatio = 0;
    int transparentIndex = -1; // from the last graphic control extension with its flag set
    int delay = -1;
    int userInput = -1;
    int disposal = 0;
};

// Largest image the reader hands out: its byte count must fit the callers' int sizes.
constexpr unsigned long long kGifMaxImageBytes = 0x7FFFFFFF;

// Reads the first image of the file at path (UTF-8) into a zeroed block of
// width × height × 3 bytes, top row first, each pixel R, G, B. Returns the
// block unlocked (the caller frees it with GlobalFree), or null with
// state->error set. transparent (may be null) receives the colour that the
// file marks transparent as a COLORREF, or 0xFFFFFFFF. Data that ends early
// leaves the rest of the image black.
HGLOBAL ReadGif(GifDecodeState* state, const char* path, int* width, int* height, COLORREF* transparent);

// Writes width × height palette indices (top row first) as a one-image GIF
// with a 256-entry palette taken from the low bytes of red, green and blue.
// A negative transparent index writes "GIF87a" without extension. The file
// is written beside path and renamed over it only when complete, so a failed
// write leaves any old file untouched. Returns 1, or 0 with state->error set
// (GIF_CANNOT_OPEN, or GIF_WRITE_ERROR, also for sizes a GIF cannot store).
int WriteGif(GifDecodeState* state, const BYTE* indices, const char* path, int width, int height, int background,
             int transparent, const int red[256], const int green[256], const int blue[256]);
