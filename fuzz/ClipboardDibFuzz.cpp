// libFuzzer target for pasting a clipboard DIB into a bitmap object: one
// packed DIB block from arbitrary bytes through SetFromClipboardDIB. A block
// that is refused must leave the object as it was; one that is taken must
// give a bitmap of the size the object reports.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ClipboardDibFuzz corpus/ -max_total_time=300

#include "fuzz/RenderCap.h"
#include "objects/DrawObject.h"
#include "platform/framework/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LimitRenderSize();
    // The paste asks for the screen's size; fuzz runs have no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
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
