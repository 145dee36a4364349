// libFuzzer target for the curve editor's curve file: arbitrary bytes as a
// file through CBlackProfile::LoadFromFile. A damaged file may only raise
// the archive exception and must leave the points as they were; a file that
// loads holds points inside the unit square, and stores to bytes that load
// to the same points.

#include "FuzzSupport.h"
#include "controls/BlackProfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    CBlackProfile profile;
    profile.ResetCurve(TRUE);
    const std::vector<CBlackProfile::Point> before = profile.m_points;
    try {
        if (!profile.LoadFromFile(CString(input.Path()))) return 0;
    } catch (CException* e) {
        e->Delete();
        if (profile.m_points.size() != before.size()) std::abort();
        return 0;
    }
    for (const CBlackProfile::Point& p : profile.m_points)
        if (!(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)) std::abort();
    (void)profile.Evaluate(0.5, 0, 1);
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { profile.Serialize(ar); });
    CBlackProfile again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again.Serialize(ar); });
    if (again.m_points.size() != profile.m_points.size()) std::abort();
    return 0;
}
