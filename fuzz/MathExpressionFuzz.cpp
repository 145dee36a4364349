// libFuzzer target for the Math Expression node's parser: the bytes as
// UTF-16 units (pairs, little-endian) evaluated as an expression over a few
// pixel values. Any text must end in an error or a value, within bounded
// stack and time, doing nothing but arithmetic. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_MathExpressionFuzz.

#include "engine/nodes/MathExpression.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    torvane::CMathExpression expression;
    expression.SetText(CString(units.data(), static_cast<int>(units.size())));
    for (float pixel : {0.0f, 1.0f, 128.0f, 255.0f}) {
        CString error;
        const float value = expression.Evaluate(pixel, 0.8f, 1.0f, error);
        (void)value;
    }
    return 0;
}
