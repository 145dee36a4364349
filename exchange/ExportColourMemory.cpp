/*
 * Holds the colour settings of the formats that have a suffix, BMP, PNG and GIF, and moves them to
 * and from the profile. Load and Set both pass through Fitted, so the choice and dither they store
 * are in range; Save writes them out entry by entry. Other formats are skipped throughout.
 */
#include "exchange/ExportColourMemory.h"

#include "platform/framework/Profile.h"

#include <algorithm>

namespace {

constexpr const char16_t* kSection = u"Export";

// The profile entries' suffix of a format that keeps colours; null for the others.
const char16_t* Suffix(int format)
{
    switch (format) {
    case kExportBmp: return u"BMP";
    case kExportPng: return u"PNG";
    case kExportGif: return u"GIF";
    default: return nullptr;
    }
}

// Joins both parts into one entry name: "Colors" and "GIF" give "ColorsGIF".
CString Entry(const char16_t* name, const char16_t* suffix) { return CString(name) + suffix; }

// A GIF holds 256 colours at most: it is never "24 bit".
CExportColours Fitted(int format, CExportColours colours)
{
    // The clamp comes first: a GIF choice below the range is raised to 24 bit and then turned into
    // 256 colours by the next line.
    colours.choice = std::clamp(colours.choice, int(kColours24Bit), int(kColoursCount));
    if (format == kExportGif && colours.choice == kColours24Bit) colours.choice = kColours256;
    colours.dither = std::clamp(colours.dither, 0, 2);
    return colours;
}

} // namespace

void WriteExportSetting(LPCTSTR entry, int value)
{
    CProfile& profile = AfxGetAppProfile();
    // The default ~value can never equal value (5 gives -6), so a missing entry is always written,
    // and one that already holds the value is not.
    if (int(profile.GetProfileInt(kSection, entry, ~value)) != value) profile.WriteProfileInt(kSection, entry, value);
}

// A member's own default does not go through Fitted, so GIF gets its allowed choice here.
CExportColourMemory::CExportColourMemory() { m_formats[kExportGif].choice = kColours256; }

bool CExportColourMemory::UsesColours(int format) { return Suffix(format) != nullptr; }

void CExportColourMemory::Load()
{
    const CProfile& profile = AfxGetAppProfile();
    for (int format = 0; format < kFormats; ++format) {
        const char16_t* suffix = Suffix(format);
        if (!suffix) continue;
        CExportColours& c = m_formats[format];
        // The current setting serves as the default, so a missing entry leaves it unchanged.
        c.choice = int(profile.GetProfileInt(kSection, Entry(u"Colors", suffix).GetString(), c.choice));
        c.dither = int(profile.GetProfileInt(kSection, Entry(u"Dither", suffix).GetString(), c.dither));
        c.count = int(profile.GetProfileInt(kSection, Entry(u"NumCol", suffix).GetString(), c.count));
        c = Fitted(format, c);
    }
}

void CExportColourMemory::Save() const
{
    auto write = [](const char16_t* name, const char16_t* suffix, int value) {
        WriteExportSetting(Entry(name, suffix).GetString(), value);
    };
    for (int format = 0; format < kFormats; ++format) {
        const char16_t* suffix = Suffix(format);
        if (!suffix) continue;
        const CExportColours& c = m_formats[format];
        write(u"Colors", suffix, c.choice);
        write(u"Dither", suffix, c.dither);
        write(u"NumCol", suffix, c.count);
    }
}

CExportColours CExportColourMemory::Get(int format) const
{
    // The check also keeps a format number without a suffix from indexing the array; such a format
    // gets default settings.
    return UsesColours(format) ? m_formats[format] : CExportColours{};
}

void CExportColourMemory::Set(int format, const CExportColours& colours)
{
    if (UsesColours(format)) m_formats[format] = Fitted(format, colours);
}
