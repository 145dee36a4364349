// libFuzzer target for the archive forms of the program's image object: the
// embedded JPEG, grey JPEG and PNG streams. The first byte picks the form. A
// record that loads holds a picture of the size and depth it claims, stores
// again, and the stored record loads to a picture of the same size and depth.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_ImageFormsFuzz.

#include "raster/ISImageEx.h"

#include "FuzzSupport.h"
#include "platform/imaging/KitLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

typedef void (CISImageEx::*Form)(CArchive&);

const Form kForms[] = {&CISImageEx::SerializeAsJpeg, &CISImageEx::SerializeAsGreyJpeg, &CISImageEx::SerializeAsPng};

bool SameShape(const CISImageEx& a, const CISImageEx& b)
{
    return a.IsEmpty() == b.IsEmpty() && a.width == b.width && a.height == b.height && a.bitCount == b.bitCount;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // A record without a stream claims a black picture of up to 2 GiB; storing
    // it again would encode it whole. The kit refuses to encode such sizes here.
    static const bool limited = (kit::SetMaxPixelBytes(uint64_t(64) << 20), true);
    (void)limited;
    const Form form = kForms[data[0] % 3];
    CISImageEx image;
    if (!fuzz::LoadFrom(data + 1, size - 1, [&](CArchive& ar) { (image.*form)(ar); })) return 0;
    if (!image.IsEmpty()) {
        if (image.width < 1 || image.height < 1) std::abort();
        const volatile BYTE* pixels = image.GetBits();
        (void)pixels[0], (void)pixels[image.ByteCount() - 1];
    }
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { (image.*form)(ar); });
    CISImageEx again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { (again.*form)(ar); });
    if (!SameShape(image, again)) std::abort();
    return 0;
}
