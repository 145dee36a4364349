// libFuzzer target for the image record of effect-graph files, read by the
// engine library. A damaged record leaves the image it was read into as it
// was; a record that loads holds a 24-bit picture of the size it claims,
// stores again, and the stored record loads to a picture of that size.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_EngineImageRecordFuzz.

#include "engine/imaging/ISImageEx.h"

#include "FuzzSupport.h"
#include "platform/imaging/KitLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using torvane::CISImageEx;

namespace {

bool SameShape(const CISImageEx& a, const CISImageEx& b)
{
    return a.HasPixels() == b.HasPixels() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           a.GetBits() == b.GetBits();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A record without a stream claims a black picture of up to 2 GiB; storing
    // it again would encode it whole. The kit refuses to encode such sizes here.
    static const bool limited = (kit::SetMaxPixelBytes(uint64_t(64) << 20), true);
    (void)limited;
    CISImageEx image;
    if (image.Create(3, 2, 8) != CISImageEx::resultOk) return 0;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { image.SerializeAsJpeg(ar); })) {
        if (image.GetWidth() != 3 || image.GetHeight() != 2 || image.GetBits() != 8) std::abort();
        return 0;
    }
    if (image.HasPixels()) {
        if (image.GetWidth() < 1 || image.GetHeight() < 1 || image.GetBits() != 24) std::abort();
        const volatile BYTE* pixels = image.GetPixels();
        (void)pixels[0], (void)pixels[size_t(image.GetRowBytes()) * image.GetHeight() - 1];
    }
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { image.SerializeAsJpeg(ar); });
    CISImageEx again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again.SerializeAsJpeg(ar); });
    if (!SameShape(image, again)) std::abort();
    return 0;
}
