/*
 * Converts eight texture parameters between an array, three packed words and a hexadecimal text,
 * and computes in-between, random and varied values. Parameter i lies in word i / 3 at byte i % 3,
 * and packing, reading and both text conversions share that layout. The functions keep no state,
 * and random numbers come in from the caller.
 */
#include "animation/TextureDna.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Bytes used of each word: P3 holds only parameters 7 and 8.
constexpr int kWordBytes[3] = {3, 3, 2};
constexpr int kDefaultLength = 30;

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

}  // namespace

int TextureParam(const TextureParams& params, int index)
{
    // Index 4, for example, is word 1, bits 8 to 15.
    return (params.p[index / 3] >> (8 * (index % 3))) & 0xFF;
}

TextureParams PackTextureParams(const int values[8])
{
    TextureParams params;
    // The words start at 0, so OR is enough to fill them. The mask keeps a value's low byte and
    // stops it from spilling into its neighbour: 256 is stored as 0.
    for (int i = 0; i < 8; ++i)
        params.p[i / 3] |= (values[i] & 0xFF) << (8 * (i % 3));
    return params;
}

CString MakeTextureDna(const TextureParams& params)
{
    CString text;
    for (int i = 0; i < 8; ++i)
        text.AppendFormat(u"%02X", TextureParam(params, i));
    return text;
}

TextureParams ParseTextureDna(const CString& text)
{
    int values[8] = {};
    const int length = text.GetLength();
    // A trailing single character is ignored: a text of 5 characters yields two pairs.
    for (int i = 0; i < 8 && 2 * i + 1 < length; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            // Units beyond 8 bits are no hexadecimal digit in any 8-bit form either.
            const int digit = HexDigit(text[2 * i + k]);
            // "A?" therefore gives 10, not 160, and "?A" gives 0.
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        values[i] = value;
    }
    return PackTextureParams(values);
}

int InterpolateTextureWord(int a, int b, float t)
{
    if (a == b)
        return b;
    int result = 0;
    for (int i = 0; i < 3; ++i) {
        const int ab = (a >> (8 * i)) & 0xFF;
        const int bb = (b >> (8 * i)) & 0xFF;
        int c = ab;
        if (ab != bb) {
            const float value = static_cast<float>(bb - ab) * t + static_cast<float>(ab);
            // From 10 to 20 at t = 0.25 the value is 12.5 and becomes 13. The clamp matters when t
            // lies outside 0 to 1, where the line runs past the byte range.
            c = std::clamp(static_cast<int>(static_cast<double>(value) + 0.5), 0, 255);
        }
        result |= c << (8 * i);
    }
    return result;
}

TextureParams InterpolateTextureParams(const TextureParams& from, const TextureParams& to, float t)
{
    TextureParams between;
    for (int i = 0; i < 3; ++i)
        between.p[i] = InterpolateTextureWord(from.p[i], to.p[i], t);
    return between;
}

int RandomTextureWord(int r)
{
    return static_cast<int>(static_cast<double>(r) / 32767.0 * 16777214.0 + 0.5);
}

int TextureVariation(int r)
{
    // The cast truncates before 50 is taken off, so r = 0 gives -50 and only r = 32767 reaches
    // +50.
    return static_cast<int>(100.0 * r / 32767.0) - 50;
}

int TextureAnimationLength(int useActualLength, int fromFrame, int toFrame)
{
    if (!useActualLength)
        return kDefaultLength;
    // Widened first, since the difference of two ints can overflow an int.
    const long long distance = static_cast<long long>(toFrame) - fromFrame;
    // A TO keyframe not after FROM has no in-between to show.
    return distance > 0 && distance <= INT32_MAX ? static_cast<int>(distance) : kDefaultLength;
}
