// The "Applying Texture" step: what sTextureName names (nothing, a built-in
// gradient, a texture picture of the library or the current frame of an
// animated frame file) is found here and laid over the fill.

#include "objects/DrawObject.h"
#include "objects/ObjectServices.h"
#include "objects/RenderStages.h"
#include "objects/TextureLookup.h"
#include "objects/TextureServices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kTextureLibrary = 0;
// Painterly objects with this bit of NPRTextOn leave library pictures unmapped.
constexpr int kNPRSkipsTexture = 8;

int FrameNumber(const CDrawObject& o)
{
    const double frame = std::trunc(o.FBFFrame * o.FBFSpeed + 0.5);
    if (!std::isfinite(frame)) return 0;
    return int(std::clamp(frame, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Runs the multi-point gradient before a picture is mapped over it.
void GradientFirst(CRenderPass& pass)
{
    pass.textured = true;
    RenderMultiGradient(pass);
    pass.gradientApplied = true;
}

void MapFrame(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    int width = 0, height = 0, bytesPerPixel = 0;
    const BYTE* frame = GetObjectServices().textures->GetFrameFilePicture(
        o.FBFID, FrameNumber(o), width, height, bytesPerPixel, o.FBFLoop != 0, o.FBFReverse != 0);
    // A frame the cache cannot give skips the texture for this render only.
    if (!frame) return;
    GradientFirst(pass);
    if (bytesPerPixel == 3)
        o.ApplyFrameTexture24(frame, width, height, o.TextureTransp, pass.Mask());
    else if (bytesPerPixel == 4)
        o.ApplyFrameTexture32(frame, width, height, pass.Mask());
}

void MapPicture(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    int width = 0, height = 0;
    const BYTE* picture = LookupTexture(o.sTextureName, TEXTURE_KIND_FILL, kTextureLibrary,
                                        GetObjectServices().textures->MissingTextures(), width, height);
    if (!picture) return;
    GradientFirst(pass);
    if ((o.NPRTextOn & kNPRSkipsTexture) && o.UsesNPR()) return;
    o.ApplyStillTexture(picture, width, height, o.TextureTransp, pass.Mask());
}
} // namespace

void RenderTexture(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    if (o.sTextureName.IsEmpty() || o.sTextureName == _T("No Texture.bmp")) return;
    switch (o.GetGradientTextureKind()) {
    case 1: o.FillLinearGradient(); return;
    case 2: o.FillRadialGradient(); return;
    case 3: o.FillBurstGradient(pass.Mask()); return;
    default: break;
    }
    if (o.FBFID != 0)
        MapFrame(pass);
    else
        MapPicture(pass);
}
