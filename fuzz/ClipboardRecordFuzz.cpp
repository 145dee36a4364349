// libFuzzer target for what a paste takes from the clipboard: the first byte
// picks the path, the rest is the clipboard's data.
//   0-4  the object transfer record read by each reader (paste, duplicate,
//        drop, object file, library file) into a drawing that holds a clone source;
//   5    capture mode's paste with the bytes as object records ("KORVELLINE");
//   6-8  capture mode's paste with the bytes as CF_DIB, CF_DIBV5 or "PNG",
//        the bitmap made by the kit's bounded readers;
//   9    the records read into temporary objects (Paste As Bitmap, Paste
//        Attributes and Paste Inside), which must leave the drawing as it was;
//   10   Paste Inside's DIB taken into an object.
// Damage must end the reading quietly, never a crash, a leak or a runaway
// allocation.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ClipboardRecordFuzz corpus/ -max_total_time=300

#include "document/ObjectLinks.h"
#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"
#include "fuzz/RenderCap.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "tests/document/RecordingClipboard.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A 1-bit DIB grows 32-fold into a device bitmap: inputs stay small.
constexpr size_t kMaxInput = 1 << 18;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CapRendersAndSilenceMessages();
    if (size < 1 || size > kMaxInput) return 0;
    const uint8_t path = data[0];
    const BYTE* bytes = data + 1;
    const size_t length = size - 1;
    CVistrelDoc doc;
    doc.UndoLevels = 1;
    doc.Objects.push_back(std::make_unique<CDrawObject>());
    doc.Objects.back()->Box.Set(0, 0, 8, 8, 0);
    CloneNumber(*doc.Objects.back()) = 42;
    try {
        if (path <= 4) {
            ReadTransferBytes(doc, bytes, length, static_cast<TransferReader>(path));
            return 0;
        }
        if (path == 9 || path == 10) {
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length ? length : 1);
            if (!block) return 0;
            if (length) std::memcpy(GlobalLock(block), bytes, length);
            GlobalUnlock(block);
            if (path == 9) {
                const size_t before = doc.Objects.size();
                ReadTemporaryObjects(doc, block);
                if (doc.Objects.size() != before) __builtin_trap();
            } else {
                CDrawObject target;
                SetBitmapFromDib(target, bytes, length);
            }
            GlobalFree(block);
            return 0;
        }
        RecordingClipboard clipboard;
        const UINT formats[] = {ObjectClipboardFormat(), CF_DIB, CF_DIBV5, PngClipboardFormat()};
        if (path > 8) return 0;
        clipboard.Offer(formats[path - 5], bytes, length);
        doc.PasteIntoCaptureMode(nullptr);
    } catch (CException* e) {
        // A render refused for its size.
        e->Delete();
    }
    return 0;
}
