// Applying one animation keyframe: the object takes over the keyframe's
// values lane by lane and renders when anything changed.

#include "objects/DrawObject.h"
#include "objects/KeyFR.h"
#include "objects/PixelMemo.h"
#include "objects/RenderBatch.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Assigns and notes whether the value changed.
template <class T, class U>
void Take(T& member, U value, bool& changed)
{
    const T v = static_cast<T>(value);
    if (!(member == v)) {
        member = v;
        changed = true;
    }
}

// Sizes closer than this to the box are rounding noise of the track.
constexpr int kSizeThreshold = 2;

// Whether the rendered picture changes when only the position does:
// painterly paper is laid from the canvas origin; the lenses, the Push-Back
// layer and the flare take what lies around them; an object never rendered
// has no picture to move.
bool RenderDependsOnPlace(const CDrawObject& o)
{
    return o.RenderedImage.IsEmpty() || o.UsesNPR() || o.DropType >= EFF_MAGNIF;
}

} // namespace

void CDrawObject::ApplyKeyframe(const CKeyFR* keyframe, int noRender, int skipFlare, CRenderBatch* batch)
{
    const bool changed = TakeKeyframe(keyframe);
    if (noRender) return;
    if (skipFlare) FlareSkipOnce = 1;
    if (!changed) return;
    if (batch) {
        batch->Add(this);
        return;
    }
    // Frames of an animation bring back the sizes and pictures of frames
    // before them.
    CRenderMemoScope memo;
    Render();
}

bool CDrawObject::TakeKeyframe(const CKeyFR* keyframe)
{
    bool changed = false;
    // A move alone leaves the rendered picture as it is, unless the render
    // reads where the object stands.
    bool moved = false;
    if (keyframe) {
        const CKeyFR& k = *keyframe;
        // A fade alone never asks for a render: the opacity step reads it.
        FadeFactor = k.visibilityAlpha;
        if (k.visible) {
            if (Hidden == 1) changed = true;
            Hidden = 0;
        } else {
            Hidden = 1;
            FadeFactor = 1.0;
        }
        if (FBFID != 0) Take(FBFFrame, k.frameFileFrame, changed);
        // A shaking painterly fill looks different on every frame.
        if (IsNPRSwitchOn(NPR_Fill_on) && NPRShakeCoef >= 1 && NPRFrameSkip >= 1) changed = true;

        if (k.laneOn[LANE_MOTION]) {
            const int dx = k.x - (Box.Left - Box.Border);
            const int dy = k.y - (Box.Top - Box.Border);
            if (dx != 0 || dy != 0) {
                Box.Offset(dx, dy);
                moved = true;
            }
        }
        if (k.laneOn[LANE_SIZE]) {
            const bool differs = std::abs(k.width - GetOuterWidth()) >= kSizeThreshold ||
                                 std::abs(k.height - GetOuterHeight()) >= kSizeThreshold;
            if (differs && k.width >= 1 && k.height >= 1) {
                Box.Grow(k.width - Box.Width - 2 * Box.Border, k.height - Box.Height - 2 * Box.Border);
                RenderedImage.Create(GetOuterWidth(), GetOuterHeight());
                if (WarpGrid) Box.SetBorder(GetOutlineMargin());
                changed = true;
            }
        }
        if (k.laneOn[LANE_TRANSFORM]) {
            if (IsBitmap()) {
                Take(BitmapAngle, k.angle, changed);
            } else if (IsPolynome() && !IsPolynomeText()) {
                if (k.path.GetCount() > 0 && !Polynome.IsEqual(&k.path)) {
                    Polynome = k.path;
                    changed = true;
                }
                if (k.path.envelopeOn) {
                    for (int i = 0; i < CPolynome::kEnvelopePoints; ++i) {
                        Take(Polynome.envelope[i].x, k.path.envelope[i].x, changed);
                        Take(Polynome.envelope[i].y, k.path.envelope[i].y, changed);
                    }
                }
            }
        }
        if (k.laneOn[LANE_OPACITY]) {
            Take(TransparencyValue, std::clamp(k.transparency, 0, 255), changed);
            Take(GlobalOpacity, std::clamp(k.globalOpacity, 0, 255), changed);
            Take(PathProgress, k.reveal, changed);
        }
        if (k.laneOn[LANE_COLOR]) {
            Take(FillColor, k.fillColor, changed);
            Take(BackColor, k.backColor, changed);
            Take(GradientAngle, k.gradientAngle, changed);
            Take(ColorFill, k.colorFill, changed);
            if (GeneratedTexture > 0) {
                GeneratedTextureParams[0] = k.textureP1;
                GeneratedTextureParams[1] = k.textureP2;
                GeneratedTextureParams[2] = k.textureP3;
                changed = true;
            }
        }
        if (k.laneOn[LANE_EFFECT]) {
            if (DropType > 0) {
                Take(DropOffset, k.dropOffset, changed);
                Take(DropAngle, k.dropAngle, changed);
                Take(DropWidthD, k.dropSoftness, changed);
                Take(DropIntensity, k.dropIntensity, changed);
                Take(DropColor, k.dropColor, changed);
                Take(BevelWidth, k.bevelWidth, changed);
                Take(BevelIntensity, k.bevelIntensity, changed);
                Take(BevelAngle, k.bevelAngle, changed);
            }
            Take(SliceRect[0], k.focusLeft, changed);
            Take(SliceRect[1], k.focusTop, changed);
            Take(SliceRect[2], k.focusRight, changed);
            Take(SliceRect[3], k.focusBottom, changed);
            Take(SliceScale, k.focusFactor, changed);
        }
    }
    if (moved && RenderDependsOnPlace(*this)) changed = true;
    // A hidden object never renders from a keyframe.
    return changed && !Hidden;
}

