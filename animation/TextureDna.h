#pragma once
// The arithmetic of "Animated Texture": eight 0-255 texture parameters
// packed in three words (P1: parameters 1-3, P2: 4-6, P3: 7-8, byte 0 first),
// their "DNA" text of sixteen upper-case hexadecimal digits, the byte-wise
// in-between of two words, and the random and varied parameters of the
// "Random" and "Variation 'FROM'" buttons.

#include "platform/framework/String.h"

struct TextureParams {
    int p[3] = {0, 0, 0};
    bool operator==(const TextureParams& o) const { return p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2]; }
    bool operator!=(const TextureParams& o) const { return !(*this == o); }
};

// Parameter index 0-7 of packed words.
int TextureParam(const TextureParams& params, int index);
TextureParams PackTextureParams(const int values[8]);

CString MakeTextureDna(const TextureParams& params);
// Eight pairs of the text (as 8-bit characters): each pair read as
// hexadecimal up to its first other character; missing pairs give 0.
TextureParams ParseTextureDna(const CString& text);

// Each byte of a towards b at t (single precision, rounded half away from
// zero, clamped); equal words and equal bytes stay as they are.
int InterpolateTextureWord(int a, int b, float t);
TextureParams InterpolateTextureParams(const TextureParams& from, const TextureParams& to, float t);

// "Random": a word 0 .. 16777214 from a generator value r in 0 .. 32767.
int RandomTextureWord(int r);
// "Variation 'FROM'": the offset -50 .. 50 from a generator value r.
int TextureVariation(int r);

// The in-between frame length: keyframe distance with "Use actual frame
// length", else 30; a distance that is not positive falls back to 30.
int TextureAnimationLength(int useActualLength, int fromFrame, int toFrame);
