// libFuzzer target for the head of an effect-graph file as the effect list
// reads it: magic, thumbnail flag, thumbnail record and name. Whatever the
// bytes hold, the reader gives a thumbnail and a name or nothing, with every
// length bounded by the bytes left.
// Build with clang (VISTREL_FUZZ=ON, see tools/fuzz.sh) and run
//   build/fuzz/bin/fuzz_NodfxHeadFuzz corpus/ -max_total_time=300
// The seeds in corpus/NodfxHeadFuzz are effect files written by the engine's
// own writer (the same ones the whole-file reader starts from).

#include "effects/TorvaneDlg.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CISImageEx image;
    CString name;
    CTorvaneDlg::ReadNodfxHeader(file, image, name);
    if (!image.IsEmpty() && (image.width == 0 || image.height == 0))
        std::abort();
    if (static_cast<size_t>(name.GetLength()) > size)
        std::abort();
    return 0;
}
