// Which installed file stands behind a family, as fontconfig matches it.

#include "platform/gdi/FontResources.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

CString VsFontFileOf(LPCTSTR family)
{
    if (!family || !family[0] || !FcInit())
        return CString();
    const std::string name = CString(family).ToUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    CString path;
    FcChar8* matched = nullptr;
    FcChar8* file = nullptr;
    // fontconfig always answers some face: only one of the family asked for counts.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matched), name.c_str()) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = CString(reinterpret_cast<const char*>(file));
    if (match)
        FcPatternDestroy(match);
    return path;
}
