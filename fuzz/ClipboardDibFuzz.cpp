// libFuzzer target for pasting a clipboard DIB into a bitmap object: one
// packed DIB block from arbitrary bytes through SetFromClipboardDIB. A block
// that is refused must leave the object as it was; one that is taken must
// give a bitmap of the size the object reports.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ClipboardDibFuzz corpus/ -max_total_time=300

#include "objects/DrawObject.h"
#include "platform/framework/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Placing renders the object; a render past a megapixel ends the input as
// if the block were refused, since this target is about the reader.
constexpr long long kMaxRenderPixels = 1 << 20;

void LimitRenderSize()
{
    static const bool installed = [] {
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
        });
        return true;
    }();
    (void)installed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LimitRenderSize();
    CDrawObject object;
    try {
        if (!object.SetFromClipboardDIB(data, size, 0, 0)) {
            if (object.IsBitmap() || object.HasBitmap()) std::abort();
            return 0;
        }
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    if (object.Bitmap.GetWidth() != object.BitmapWidth || object.Bitmap.GetHeight() != object.BitmapHeight)
        std::abort();
    return 0;
}
