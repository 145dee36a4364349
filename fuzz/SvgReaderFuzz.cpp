// libFuzzer target for the SVG reader. Build with clang as fuzz/CMakeLists.txt
// says; run build/fuzz/bin/fuzz_SvgReaderFuzz corpus/ -max_total_time=300

#include "platform/svg/Svg.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes zero-terminated text; a zero inside ends it early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    SvgDelete(SvgParse(text.c_str(), "px", 96));
    SvgDelete(SvgParse(text.c_str(), "mm", 72));
    return 0;
}
