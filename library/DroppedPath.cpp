#include "library/DroppedPath.h"

#include "platform/desktop/Clipboard.h"
#include "platform/framework/GlobalMemory.h"

#include <string>

namespace {

// The text of a block of units of type Unit, up to its first zero; false
// when no zero comes within limit units (or the block ends first).
template <class Unit>
bool BoundedText(HGLOBAL block, int limit, std::basic_string<Unit>& text)
{
    if (!block)
        return false;
    const Unit* units = static_cast<const Unit*>(GlobalLock(block));
    const size_t count = GlobalSize(block) / sizeof(Unit);
    bool ended = false;
    for (size_t i = 0; units && i < count && i <= size_t(limit); ++i) {
        if (units[i] == 0) {
            text.assign(units, i);
            ended = true;
            break;
        }
    }
    // A block without a terminator that fits wholly is taken as it is.
    if (!ended && units && count <= size_t(limit)) {
        text.assign(units, count);
        ended = true;
    }
    GlobalUnlock(block);
    return ended;
}

} // namespace

CString DroppedPath(COleDataObject* data)
{
    if (!data)
        return CString();
    if (data->IsDataAvailable(CF_UNICODETEXT)) {
        std::u16string text;
        if (BoundedText(data->GetGlobalData(CF_UNICODETEXT), kMaxDroppedPathUnits, text))
            return CString(text.c_str());
        return CString();
    }
    std::string text;
    if (data->IsDataAvailable(CF_TEXT) && BoundedText(data->GetGlobalData(CF_TEXT), kMaxDroppedPathUnits, text))
        return CString::FromWindows1252(text);
    return CString();
}
