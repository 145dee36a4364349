// libFuzzer target for the archive record of the 32-bit image store: raw and
// compressed pixels behind a width and a height. A record that loads holds
// the pixels its size needs, and stores again, raw and compressed, into
// records that load to the same picture. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_DIBSectionRecordFuzz.

#include "raster/DIBSection.h"
#include "raster/RasterServices.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Compressing : public IImageStoreServices {
public:
    bool CompressImages() const override { return true; }
};

void Read(CDIBSection& image, CArchive& ar) { image.Serialize(ar); }

bool SamePicture(const CDIBSection& a, const CDIBSection& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetBits(), b.GetBits(), a.ByteCount()) == 0;
}

// Stores the picture in the form the host asks for, and loads what was stored.
void StoreAndLoad(CDIBSection& image, const IImageStoreServices* host)
{
    const RasterServices before = SetRasterServices({host, nullptr, nullptr});
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { image.Serialize(ar); });
    SetRasterServices(before);
    CDIBSection again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { Read(again, ar); });
    if (!SamePicture(image, again)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessageBoxes();
    CDIBSection image;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { Read(image, ar); })) return 0;
    if (!image.IsEmpty()) {
        if (image.GetWidth() < 0 || image.GetHeight() < 0 || !image.GetBits()) std::abort();
        if (image.ByteCount()) {
            const volatile BYTE* bits = image.GetBits();
            (void)bits[0], (void)bits[image.ByteCount() - 1];
        }
    }
    static const Compressing compressing;
    StoreAndLoad(image, nullptr);
    StoreAndLoad(image, &compressing);
    return 0;
}
