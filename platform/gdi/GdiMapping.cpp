// Mapping modes: window and viewport origins and extents.

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiRaster.h"

#include <cstdlib>

using namespace vsgdi;

namespace {

// Keeps the mapping mode, origins and extents in a context's DcState and converts arrays of points
// between logical and device units. The setters write the state, and LPtoDP and DPtoLP apply it
// through ToDevice and ToLogical. The mode comes first: SetMapMode resets the extents in every
// mode but MM_ANISOTROPIC, and SetExtent stores new ones only in the two scalable modes. In
// isotropic mode each stored extent runs through MakeIsotropic, so the order of the extent calls
// matters too.
struct MetricMode {
    int mode;
    int unitsPerInch;
};

// Fixed modes count units per inch on a 96 pixels-per-inch device, y upward.
const MetricMode kMetricModes[] = {
    {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440},
};

constexpr int kLogPixels = 96;

// The negative viewport height turns y upward: with 100 units per inch, logical y = 100 lies 96
// pixels above the origin.
void SetMetricExtents(DcState& s, int unitsPerInch)
{
    s.windowExt = SIZE{unitsPerInch, unitsPerInch};
    s.viewportExt = SIZE{kLogPixels, -kLogPixels};
}

// Isotropic mapping keeps one unit the same size on both axes by shrinking
// the larger viewport scale.
void MakeIsotropic(DcState& s)
{
    if (s.mapMode != MM_ISOTROPIC) return;
    // Divides by the window extents, which stay non-zero because SetExtent refuses zero and
    // SetMapMode stores non-zero ones.
    const double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy) {
        // Window 100 by 100 with viewport 300 by 200 gives scales 3 and 2, so the width becomes
        // 100 * 2 = 200. The sign is put back afterwards to keep the axis direction.
        const long v = std::lround(std::abs(double(s.windowExt.cx)) * sy);
        s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -v : v);
    } else if (sy > sx) {
        const long v = std::lround(std::abs(double(s.windowExt.cy)) * sx);
        s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -v : v);
    }
    // Rounding can reach 0: window 1 by 1000 with viewport 1 by 1 gives lround(0.001) = 0.
    if (s.viewportExt.cx == 0) s.viewportExt.cx = 1;
    if (s.viewportExt.cy == 0) s.viewportExt.cy = 1;
}

bool Scalable(const DcState& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }

}  // namespace

int SetMapMode(HDC dc, int mode)
{
    DcObj* d = LookupDc(dc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcState& s = d->state;
    const int old = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
    } else if (mode == MM_ISOTROPIC) {
        SetMetricExtents(s, 254);
        MakeIsotropic(s);
    } else if (mode != MM_ANISOTROPIC) {
        for (const MetricMode& m : kMetricModes) {
            if (m.mode == mode) SetMetricExtents(s, m.unitsPerInch);
        }
    }
    return old;
}

int GetMapMode(HDC dc) { return ReadField(dc, &DcState::mapMode, 0); }

BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return ExchangeFieldEx(dc, &DcState::windowOrg, POINT{x, y}, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return ExchangeFieldEx(dc, &DcState::viewportOrg, POINT{x, y}, previous);
}

namespace {

// Extents change only in the two scalable modes; an isotropic mapping then
// evens out its scales.
BOOL SetExtent(HDC dc, SIZE DcState::*field, int x, int y, LPSIZE previous)
{
    DcObj* d = LookupDc(dc);
    if (!d) return FALSE;
    // Written before the checks, so the caller gets the old extent even when a zero extent makes
    // the call fail.
    if (previous) *previous = d->state.*field;
    // Fixed modes report success and leave the extents as they are.
    if (!Scalable(d->state)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    d->state.*field = SIZE{x, y};
    // Shrinking is not undone by a later call. From the initial 254 by 254 window, viewport 300 by
    // 200 becomes 200 by 200, and a window of 300 by 200 then makes it 200 by 133; setting the
    // window first keeps 300 by 200.
    MakeIsotropic(d->state);
    return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous)
{
    return SetExtent(dc, &DcState::windowExt, x, y, previous);
}

BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous)
{
    return SetExtent(dc, &DcState::viewportExt, x, y, previous);
}

BOOL GetWindowOrgEx(HDC dc, LPPOINT origin) { return ReadFieldEx(dc, &DcState::windowOrg, origin); }
BOOL GetWindowExtEx(HDC dc, LPSIZE extent) { return ReadFieldEx(dc, &DcState::windowExt, extent); }
BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) { return ReadFieldEx(dc, &DcState::viewportOrg, origin); }
BOOL GetViewportExtEx(HDC dc, LPSIZE extent) { return ReadFieldEx(dc, &DcState::viewportExt, extent); }

// The program's device units are unscaled: a window's device unit is one
// logical unit of the toolkit whatever the device pixel ratio.
BOOL LPtoDP(HDC dc, LPPOINT points, int count)
{
    DcObj* d = LookupDc(dc);
    if (!d || (!points && count > 0)) return FALSE;
    // A copy, so that the context itself keeps its scale for drawing.
    DcState unscaled = d->state;
    unscaled.scale = 1;
    for (int i = 0; i < count; ++i) points[i] = ToDevice(unscaled, points[i].x, points[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC dc, LPPOINT points, int count)
{
    DcObj* d = LookupDc(dc);
    if (!d || (!points && count > 0)) return FALSE;
    DcState unscaled = d->state;
    unscaled.scale = 1;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(unscaled, points[i].x, points[i].y);
    return TRUE;
}
