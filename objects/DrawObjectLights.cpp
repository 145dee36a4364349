// The lights stage of the render: a height map from the mask, the relief
// picture (from the Bumpmap library) and the object's own brightness, then
// the lighting model shades the rendered image over it.

#include "objects/DrawObject.h"

#include "app/VistrelApp.h"
#include "library/TextureBank.h"
#include "objects/PixelRows.h"
#include "objects/RenderPass.h"
#include "objects/StageKernels.h"
#include "objects/TextureLookup.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBumpmapLibrary = 6;
// A relief depth of 128 is flat.
constexpr int kFlatDepth = 128;

// Heights of one pixel: base raised or lowered by t. A positive depth
// factor digs the relief down from the top (t is at least 0); at 0 or below
// t only lowers the base, so a texel that gives t = 0 keeps the base height.
// t is truncated toward zero; a depth from a damaged record may make it huge.
inline BYTE Raise(int base, double t, bool fromTop)
{
    const int whole = int(std::clamp(t, -512.0, 512.0));
    return BYTE(std::clamp(fromTop ? base + whole - 255 : base + whole, 0, 255));
}

// The relief picture tiled over the mask from the bottom-left corner.
void ReliefHeights(const CStagePicture& picture, const BYTE* mask, int W, int H, double k, BYTE* out)
{
    const int pw = picture.width, ph = picture.height;
    ForRowBands(H, size_t(W) * 4, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const BYTE* row = picture.pixels + size_t(ph - 1 - (H - 1 - y) % ph) * size_t(pw) * 3;
            const BYTE* m = mask + size_t(y) * W;
            BYTE* h = out + size_t(y) * W;
            for (int x = 0; x < W; ++x) {
                const BYTE* texel = row + size_t(x % pw) * 3;
                const int lum = (texel[0] + texel[1] + texel[2]) / 3;
                h[x] = Raise(m[x], (255 - lum) * k, k > 0);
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
            picture.pixels = LookupTexture(LightMapFile, TEXTURE_KIND_RELIEF, kBumpmapLibrary,
                                           GetVistrelApp()->m_MissingTextures, picture.width, picture.height);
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
