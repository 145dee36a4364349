// The lights stage of the render: a height map from the mask, the relief
// picture (from the Bumpmap library) and the object's own brightness, then
// the lighting model shades the rendered image over it.

#include "objects/DrawObject.h"

#include "objects/ObjectServices.h"
#include "objects/PixelRows.h"
#include "objects/RenderPass.h"
#include "objects/StageKernels.h"
#include "objects/TextureLookup.h"
#include "objects/TextureServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr int kBumpmapLibrary = 6;
// A relief depth of 128 is flat.
constexpr int kFlatDepth = 128;

// Heights of one pixel: base raised or lowered by t. A positive depth
// factor digs the relief down from the top (t is at least 0); at 0 or below
// t only lowers the base, so a texel that gives t = 0 keeps the base height.
// t is truncated toward zero; a depth from a damaged record may make it huge.
inline int RaiseBy(double t, bool fromTop)
{
    const int whole = int(std::clamp(t, -512.0, 512.0));
    return fromTop ? whole - 255 : whole;
}

inline BYTE Raise(int base, double t, bool fromTop)
{
    return BYTE(std::clamp(base + RaiseBy(t, fromTop), 0, 255));
}

// The relief picture tiled over the mask from the bottom-left corner.
void ReliefHeights(const CStagePicture& picture, const BYTE* mask, int W, int H, double k, BYTE* out)
{
    const int pw = picture.width, ph = picture.height;
    const bool fromTop = k > 0;
    // What Raise adds to the base for each texel brightness, found once
    // rather than once a pixel.
    int raiseOf[256];
    for (int lum = 0; lum < 256; ++lum)
        raiseOf[lum] = RaiseBy((255 - lum) * k, fromTop);
    // A row meets at most this many texels of a picture row before they repeat.
    const int period = std::min(pw, W);
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        std::vector<int> raise(static_cast<size_t>(period));
        for (int y = first; y < last; ++y) {
            const BYTE* row = picture.pixels + size_t(ph - 1 - (H - 1 - y) % ph) * size_t(pw) * 3;
            for (int i = 0; i < period; ++i) {
                const BYTE* texel = row + size_t(i) * 3;
                raise[i] = raiseOf[(texel[0] + texel[1] + texel[2]) / 3];
            }
            const BYTE* m = mask + size_t(y) * W;
            BYTE* h = out + size_t(y) * W;
            for (int x = 0, i = 0; x < W; ++x) {
                h[x] = BYTE(std::clamp(m[x] + raise[i], 0, 255));
                if (++i == period)
                    i = 0;
            }
        }
    });
}

// The rendered image's own brightness over base (top row first).
void BumpHeights(const CDIBSection& image, const BYTE* base, double k, BYTE* out)
{
    const int W = image.GetWidth(), H = image.GetHeight();
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const BYTE* p = BgraRowFromTop(image.GetBits(), W, H, y);
            const BYTE* b = base + size_t(y) * W;
            BYTE* h = out + size_t(y) * W;
            for (int x = 0; x < W; ++x, p += 4)
                h[x] = Raise(b[x], ReliefLuminance(p[0], p[1], p[2]) * k, k > 0);
        }
    });
}
} // namespace

void CDrawObject::ApplyLights(BYTE* mask)
{
    CDIBSection& image = RenderedImage;
    if (image.IsEmpty() || !mask) return;
    const int W = image.GetWidth(), H = image.GetHeight();
    if (LightMapFile == _T("None.jpg")) LightMapFile.Empty();
    // Depth factors shrink with the render scale unless the textures follow it.
    const double depthScale = RenderScale >= 2 && !RenderFlags[RENDER_FLAG_TEXTURE_SCALE] ? RenderScale : 1;

    const BYTE* heightMap = nullptr;
    VsPixelBuffer relief, bump;
    const bool wantsRelief = LightMapDepth != kFlatDepth && !LightMapFile.IsEmpty();
    if (!wantsRelief && !Bump3D) {
        if (BevelType > 0 && BevelType != BEVEL_LINEWASH) heightMap = mask;
    } else {
        if (wantsRelief) {
            CStagePicture picture;
            picture.pixels =
                LookupTexture(LightMapFile, TEXTURE_KIND_RELIEF, kBumpmapLibrary,
                              GetObjectServices().textures->MissingTextures(), picture.width, picture.height);
            if (picture.pixels && picture.width >= 1 && picture.height >= 1) {
                if (LightMapMode)
                    picture.Resize(W, H);
                else if (RenderScale >= 2 && RenderFlags[RENDER_FLAG_PICTURE_SCALE])
                    picture.Resize((long long)picture.width * RenderScale, (long long)picture.height * RenderScale);
                relief = ZeroPlane(size_t(W) * size_t(H));
                ReliefHeights(picture, mask, W, H, (kFlatDepth - double(LightMapDepth)) * 0.0078125 / depthScale,
                              relief.Data());
                heightMap = relief.Data();
            }
        }
        if (Bump3D) {
            bump = ZeroPlane(size_t(W) * size_t(H));
            BumpHeights(image, heightMap ? heightMap : mask, (BumpInt - 100.0) / 100.0 / depthScale, bump.Data());
            heightMap = bump.Data();
        }
    }

    // The model's scale is the render's for this shading only.
    const double scale = Lights.bumpScale;
    Lights.bumpScale = RenderScale;
    Lights.SetHeightMap(heightMap, heightMap ? W : 0, heightMap ? H : 0);
    Lights.Shade(image.GetBits(), W, H);
    Lights.SetHeightMap(nullptr, 0, 0);
    Lights.bumpScale = scale;
}
