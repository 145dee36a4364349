// libFuzzer target for the export's BMP reader: the bytes as a file, read
// whole and through the run-length reader. A picture that comes back has the
// size it claims and success status; a failure leaves no picture and says why.
// Build and run as fuzz/KitReadersFuzz.cpp describes, with the target
// fuzz_BmpReaderFuzz.

#include "exchange/BmpReader.h"

#include "FuzzSupport.h"
#include "platform/imaging/KitLimits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const CBmpReader& reader, const std::vector<BYTE>& pixels, int width, int height)
{
    if (pixels.empty()) {
        if (width != 0 || height != 0) std::abort();
        return;
    }
    if (reader.m_status != CBmpReader::kOk || width < 1 || height < 1 ||
        pixels.size() != size_t(width) * size_t(height) * 3)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A header may claim any size: keep what a claim can allocate within the fuzzer's budget.
    static const bool limited = (kit::SetMaxPixelBytes(64u << 20), true);
    (void)limited;
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    const CString path = CString::FromUtf8(input.Path());
    CBmpReader reader;
    int width = -1, height = -1;
    std::vector<BYTE> pixels = reader.LoadDIB(path, &width, &height);
    Check(reader, pixels, width, height);
    pixels = reader.LoadRLE(path, &width, &height);
    Check(reader, pixels, width, height);
    return 0;
}
