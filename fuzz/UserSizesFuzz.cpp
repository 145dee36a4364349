// libFuzzer target for the frame size presets "usersizes.lib": the bytes as
// the file's contents. A damaged file may only end in a framework exception
// and leaves the presets it was read into untouched; presets that load have
// three arrays of one length, are written again and must load to the same
// list. Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_UserSizesFuzz.

#include "animation/UserSizes.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UserSizePresets presets;
    presets.Add(u"kept", u"(1 x 1)", u"1,1");
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { presets.Serialize(ar); })) {
        if (presets.GetCount() != 1 || presets.names[0] != u"kept") std::abort();
        return 0;
    }
    const int count = presets.GetCount();
    if (presets.descriptions.GetSize() != count || presets.sizes.GetSize() != count) std::abort();
    for (int i = 0; i < count; ++i) ParseSizePreset(presets.sizes[i]);
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { presets.Serialize(ar); });
    UserSizePresets again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again.Serialize(ar); });
    fuzz::MustMatch(fuzz::StoreWith([&](CArchive& ar) { again.Serialize(ar); }), stored);
    return 0;
}
