// The keyframe record, in this order (no version; the same for every file):
//   int32 lane, frame, easing, x, y, width, height, angle, fill colour,
//   back colour, gradient angle, colour fill, transparency, global opacity,
//   texture P1, P2, P3, texture engine, drop offset, drop angle;
//   double drop softness; int32 drop intensity, drop colour, bevel width,
//   bevel intensity, bevel angle; double focus left, top, right, bottom,
//   factor; the path record; int32 has path, reveal; the profile record;
//   int32 clip start, clip frame-file start, end marker 255.
#include "animation/KeyFR.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

CKeyFR::CKeyFR() = default;

void CKeyFR::CopyFrom(const CKeyFR& source, BOOL withProfile)
{
    if (&source == this) return;
    x = source.x;
    y = source.y;
    width = source.width;
    height = source.height;
    angle = source.angle;
    fillColor = source.fillColor;
    backColor = source.backColor;
    gradientAngle = source.gradientAngle;
    colorFill = source.colorFill;
    textureEngine = source.textureEngine;
    textureP1 = source.textureP1;
    textureP2 = source.textureP2;
    textureP3 = source.textureP3;
    transparency = source.transparency;
    globalOpacity = source.globalOpacity;
    path = source.path;
    hasPath = source.hasPath;
    reveal = source.reveal;
    dropOffset = source.dropOffset;
    dropAngle = source.dropAngle;
    dropSoftness = source.dropSoftness;
    dropIntensity = source.dropIntensity;
    dropColor = source.dropColor;
    bevelWidth = source.bevelWidth;
    bevelIntensity = source.bevelIntensity;
    bevelAngle = source.bevelAngle;
    focusLeft = source.focusLeft;
    focusTop = source.focusTop;
    focusRight = source.focusRight;
    focusBottom = source.focusBottom;
    focusFactor = source.focusFactor;
    easing = source.easing;
    frame = source.frame;
    clipStart = source.clipStart;
    clipFrameFileStart = source.clipFrameFileStart;
    if (withProfile) profile.CopyFrom(source.profile);
}

BOOL CKeyFR::IsEqual(const CKeyFR& other) const
{
    const bool same = x == other.x && y == other.y && width == other.width &&
                      height == other.height && angle == other.angle &&
                      transparency == other.transparency && globalOpacity == other.globalOpacity &&
                      fillColor == other.fillColor && backColor == other.backColor &&
                      gradientAngle == other.gradientAngle && colorFill == other.colorFill &&
                      textureP1 == other.textureP1 && textureP2 == other.textureP2 &&
                      textureP3 == other.textureP3 && reveal == other.reveal &&
                      dropOffset == other.dropOffset && dropAngle == other.dropAngle &&
                      dropSoftness == other.dropSoftness && dropIntensity == other.dropIntensity &&
                      dropColor == other.dropColor && bevelWidth == other.bevelWidth &&
                      bevelIntensity == other.bevelIntensity && bevelAngle == other.bevelAngle;
    if (!same) return FALSE;
    if (hasPath && other.hasPath && !path.IsEqual(&other.path)) return FALSE;
    return TRUE;
}

void CKeyFR::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << lane << frame << easing << x << y << width << height << angle << fillColor
           << backColor << gradientAngle << colorFill << transparency << globalOpacity
           << textureP1 << textureP2 << textureP3 << textureEngine << dropOffset << dropAngle
           << dropSoftness << dropIntensity << dropColor << bevelWidth << bevelIntensity
           << bevelAngle << focusLeft << focusTop << focusRight << focusBottom << focusFactor;
        path.Serialize(ar);
        ar << hasPath << reveal;
        profile.Serialize(ar);
        ar << clipStart << clipFrameFileStart << kEndMarker;
        return;
    }

    ar >> lane >> frame >> easing >> x >> y >> width >> height >> angle >> fillColor >>
        backColor >> gradientAngle >> colorFill >> transparency >> globalOpacity >> textureP1 >>
        textureP2 >> textureP3 >> textureEngine >> dropOffset >> dropAngle >> dropSoftness >>
        dropIntensity >> dropColor >> bevelWidth >> bevelIntensity >> bevelAngle >> focusLeft >>
        focusTop >> focusRight >> focusBottom >> focusFactor;
    path.Serialize(ar);
    ar >> hasPath >> reveal;
    profile.Serialize(ar);
    int endMarker = 0;
    // Older writers are not known to vary the marker; any value is accepted.
    ar >> clipStart >> clipFrameFileStart >> endMarker;
}

void CKeyFR::RandomizeTexture(int engine)
{
    textureEngine = engine;
    for (int* parameter : {&textureP1, &textureP2, &textureP3}) {
        const double r = rand();
        const int v = static_cast<int>(r / 32767.0 * 16777214.0 + 0.5);
        *parameter = v > 16777214 ? 0 : v;
    }
}

void CKeyFR::VaryTexture(const CKeyFR& source, int engine)
{
    struct Word {
        int from;
        int* to;
        int bytes;
    };
    // Read every source word before writing: the source may be this keyframe.
    const Word words[] = {{source.textureP1, &textureP1, 3},
                          {source.textureP2, &textureP2, 3},
                          {source.textureP3, &textureP3, 2}};
    textureEngine = engine;
    for (const Word& word : words) {
        int packed = 0;
        for (int i = 0; i < word.bytes; ++i) {
            const int byte = (word.from >> (8 * i)) & 0xFF;
            const int k = rand() * 100 / 32767;
            packed |= std::clamp(byte + k - 50, 0, 255) << (8 * i);
        }
        *word.to = packed;
    }
}

namespace {
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
}  // namespace

int CKeyFR::GetTextureFrame() const
{
    return ClampToInt(static_cast<long long>(clipFrameFileStart) - clipStart + frame);
}

int CKeyFR::TextureFrameAt(int f) const
{
    return std::max(0, ClampToInt(static_cast<long long>(clipFrameFileStart) - clipStart + f));
}
