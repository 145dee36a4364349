/*
 * Holds the one state that the exports share and converts text between the host's wchar_t strings
 * and the engine's UTF-16. Incoming text becomes a string of its own, while outgoing text is
 * written into the shared buffer and lasts only until the next conversion.
 */
#include "engine/TorvaneGlobals.h"

#include <algorithm>

namespace torvane {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

void TorvaneGlobals::GiveMessages(CGraphMaster& target) const
{
    if (done && aborted && progress)
        target.SetMessages(done, aborted, progress);
}

TorvaneGlobals& Globals()
{
    // Built at the first call; every later call returns the same object.
    static TorvaneGlobals globals;
    return globals;
}

CGraphMaster* CurrentGraph()
{
    return Globals().graph.get();
}

CString FromHostText(const wchar_t* text)
{
    std::u16string out;
    for (const wchar_t* p = text; p && *p; ++p) {
        char32_t c = static_cast<char32_t>(*p);
        // A negative wchar_t turns into a huge value in the cast and is caught here as well.
        if (c > kLastCodePoint || IsSurrogate(c))
            c = kReplacement;
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D, the lower ten 0x200 give
            // 0xDE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return CString(std::move(out));
}

const wchar_t* ToHostText(const CString& text)
{
    wchar_t* buffer = Globals().text;
    const std::u16string& units = text.Str();
    // The limit counts source units. A pair fills one place in the buffer, so out never passes i
    // and the closing zero fits.
    const size_t limit = std::min<size_t>(units.size(), TorvaneGlobals::kTextUnits - 1);
    size_t out = 0;
    for (size_t i = 0; i < limit; ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A pair whose low half lies past the limit is left out whole.
            if (i + 1 >= limit)
                break;
            const char16_t low = units[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                buffer[out++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
            // A high half without its low half becomes U+FFFD; the unit after it is read on its
            // own.
            buffer[out++] = static_cast<wchar_t>(kReplacement);
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            buffer[out++] = static_cast<wchar_t>(kReplacement);
        } else {
            buffer[out++] = static_cast<wchar_t>(u);
        }
    }
    buffer[out] = 0;
    return buffer;
}

} // namespace torvane
