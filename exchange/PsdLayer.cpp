#include "exchange/PsdLayer.h"

const char* PsdBlendKey(int blend)
{
    static const char* const keys[] = {"norm", "mul ", "diff", "scrn", "over", "dark", "lite", "hLit", "sLit"};
    return blend >= 0 && blend < 9 ? keys[blend] : "norm";
}

std::string PsdLayerName(const CString& name, size_t maxBytes)
{
    std::string text = name.ToUtf8();
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // Step back over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}
