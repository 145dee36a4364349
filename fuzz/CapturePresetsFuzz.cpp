// libFuzzer target for the after-capture presets "presets.lib": the bytes as
// the file's contents, of any version. A damaged file may only end in a
// framework exception; presets that load are written as version 14 and must
// load again to the same bytes. Build and run as fuzz/KitReadersFuzz.cpp
// describes, with the target fuzz_CapturePresetsFuzz.

#include "app/CapturePreset.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<CapturePreset> presets;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { presets = ReadCapturePresets(ar); })) return 0;
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { WriteCapturePresets(ar, presets); });
    std::vector<CapturePreset> again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again = ReadCapturePresets(ar); });
    fuzz::MustMatch(fuzz::StoreWith([&](CArchive& ar) { WriteCapturePresets(ar, again); }), stored);
    return 0;
}
