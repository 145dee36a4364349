// libFuzzer target for the photo-filter presets "filters.lib": the bytes as
// the file's contents. A damaged file may only end in a framework exception;
// presets that load are written again and must load to the same list. Build
// and run as fuzz/KitReadersFuzz.cpp describes, with the target fuzz_FilterPresetsFuzz.

#include "app/FilterPreset.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<FilterPreset> presets;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { presets = ReadFilterPresets(ar); })) return 0;
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { WriteFilterPresets(ar, presets); });
    std::vector<FilterPreset> again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again = ReadFilterPresets(ar); });
    // A NaN gamma never equals itself: compare what is written instead.
    fuzz::MustMatch(fuzz::StoreWith([&](CArchive& ar) { WriteFilterPresets(ar, again); }), stored);
    return 0;
}
