// libFuzzer target for the expression tokenizer: the bytes as UTF-16 units
// (pairs, little-endian), scanned to the end. Every text must end, within a
// bounded number of tokens, without reading outside it. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_StringTokenizerFuzz.

#include "engine/imaging/StringTokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    torvane::CStringTokenizer tokenizer;
    tokenizer.SetText(CString(units.data(), static_cast<int>(units.size())));
    tokenizer.Reset(0);
    // A token takes at least one unit, after at most one token that reuses
    // the unit read ahead.
    const size_t bound = 2 * units.size() + 2;
    size_t tokens = 0;
    for (;;) {
        const int type = tokenizer.NextToken();
        if (type == torvane::CStringTokenizer::TT_EOF) break;
        if (type == torvane::CStringTokenizer::TT_WORD || type == torvane::CStringTokenizer::TT_STRING)
            (void)tokenizer.GetTokenText();
        if (++tokens > bound) std::abort();
    }
    // Pushed back, the end stays the end.
    tokenizer.PushBack();
    if (tokenizer.NextToken() != torvane::CStringTokenizer::TT_EOF) std::abort();
    return 0;
}
