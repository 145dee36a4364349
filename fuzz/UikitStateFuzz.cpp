// The UI kit's saved state (shortcuts, bar state, pane layouts) read from
// any text a damaged or hostile profile may hold.
#include "platform/uikit/KitStoredState.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    std::vector<std::vector<long long>> records;
    const size_t fields = size > 0 ? 1 + data[0] % 8 : 3;
    if (KitParseStoredRecords(text, fields, 64, records)) {
        // What was read is written back as the same records.
        std::vector<std::vector<long long>> again;
        if (!KitParseStoredRecords(KitFormatStoredRecords(records), fields, 64, again) || again != records)
            __builtin_trap();
    }
    return 0;
}
