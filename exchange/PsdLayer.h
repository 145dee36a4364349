#pragma once
// One layer of a layered Photoshop file as both PSD writers read it. The
// caller makes the entries, owns their images and frees them after writing.

#include "platform/framework/String.h"
#include "raster/DIBSection.h"

#include <memory>

struct PsdLayer {
    std::unique_ptr<CDIBSection> image;  // 32-bit B, G, R, A, bottom row first
    int left = 0;                        // canvas position of the top-left pixel
    int top = 0;
    CString name;
    int blend = 0;                       // blending mode number, 0 for merged and shadow layers
};

// Both layouts keep width and height to what the version-1 header allows.
constexpr int kPsdLargestSide = 30000;

// The four-byte blend key of a blending mode number; "norm" for every mode
// the format has no key for.
const char* PsdBlendKey(int blend);

// The name in one-byte characters: UTF-8, cut to at most maxBytes without
// splitting a character.
std::string PsdLayerName(const CString& name, size_t maxBytes);
