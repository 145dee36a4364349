// The painterly shake: a mask displaced by a smooth random field, so that
// painted edges wobble. The field grows from a 10 × 10 table of jitter pairs
// that lives with the object, is made anew on the frames NPRFrameSkip picks
// and whenever the amplitude setting changes, and can be shared between the
// frames of an animation.

#include "objects/DrawObject.h"

#include "objects/CurveMath.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Random.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kJitterSide = 10;
// The generator's middle: draws spread evenly to either side of it.
constexpr double kRandMiddle = 16383;
} // namespace

void CDrawObject::ShakeMask(BYTE* mask, int width, int height)
{
    if (NPRShakeCoef == 0 || !mask || width < 1 || height < 1) return;
    bool renew = false, fresh = false;
    if (!NPRJitterTable) {
        NPRJitterTable.reset(new float[kJitterTableFloats]());
        renew = fresh = true;
    }
    const int64_t skip = NPRFrameSkip == 0 ? 1 : NPRFrameSkip;
    if (int64_t(AnimationFrame) % skip == 0 && IsNPRSwitchOn(NPR_Fill_on)) renew = true;
    if (NPRShakeCoef != NPRShakeCoefUsed) {
        renew = fresh = true;
        NPRShakeCoefUsed = NPRShakeCoef;
    }
    if (NPRFrameSkip == 0) renew = fresh;

    int amplitude = TruncToInt(float(std::min(width, height) / 20 + 5) * float(NPRShakeCoef / 100.0));
    if (BevelType > 0) amplitude /= 2;
    // Text painted enlarged is shaken less, as the shake is enlarged with it.
    const double k = GetTextNPRScale();
    if (k > 1.0) amplitude = TruncToInt(amplitude / 3.0 / k + 2 * amplitude / 3.0);

    if (renew) {
        float* table = NPRJitterTable.get();
        for (int i = 0; i < kJitterSide * kJitterSide; ++i) {
            table[2 * i] = float((VsRand() - kRandMiddle) / 32767.0 * amplitude);
            table[2 * i + 1] = float((VsRand() - kRandMiddle) / 32767.0 * amplitude);
        }
    }

    VsPixelBuffer field(size_t(width) * size_t(height) * 2 * sizeof(float));
    if (!field) AfxThrowMemoryException();
    float* vectors = reinterpret_cast<float*>(field.Data());
    C2PassScale<CBilinearFilter, CDataFLOAT2>().Scale(NPRJitterTable.get(), kJitterSide, kJitterSide, vectors,
                                                      UINT(width), UINT(height));
    WarpPlaneByGrid(vectors, mask, width, height);
}
