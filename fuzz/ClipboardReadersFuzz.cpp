// Clipboard and drag data from other programs: packed DIBs (plain and V5
// headers), DROPFILES blocks and uri-lists. The first byte picks the reader.
#include "platform/desktop/ClipboardFormats.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t* body = data + 1;
    const size_t bodySize = size - 1;
    switch (data[0] % 3) {
    case 0: {
        vsclip::Pixels pixels;
        vsclip::ReadDib(body, bodySize, &pixels);
        break;
    }
    case 1: {
        std::vector<CString> paths;
        vsclip::ReadDropFiles(body, bodySize, &paths);
        break;
    }
    default:
        vsclip::ReadUriList(std::string(reinterpret_cast<const char*>(body), bodySize));
        break;
    }
    return 0;
}
