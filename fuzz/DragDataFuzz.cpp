// Files dropped by other programs: a DROPFILES block as WM_DROPFILES hands it
// over, read the way a window's handler reads it (count, lengths, copies into
// buffers of every small size).
#include "platform/desktop/DragDrop.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!block) return 0;
    if (size) std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    const UINT count = DragQueryFile(block, 0xFFFFFFFF, nullptr, 0);
    std::vector<TCHAR> buffer(8);
    for (UINT i = 0; i <= count && i < 64; ++i) {
        const UINT length = DragQueryFile(block, i, nullptr, 0);
        buffer.resize(length + 1);
        DragQueryFile(block, i, buffer.data(), static_cast<UINT>(buffer.size()));
        DragQueryFile(block, i, buffer.data(), 1 + i % 4);
    }
    DragFinish(block);
    return 0;
}
