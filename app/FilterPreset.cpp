/*
 * Reads and writes the list of filter presets as a count followed by the records, in the same
 * field order both ways. The file functions wrap these two archive routines with the shared preset
 * file helpers.
 */
#include "app/FilterPreset.h"

#include "animation/PresetFiles.h"
#include "platform/framework/Exceptions.h"

namespace {

// The smallest record: an empty name (one byte), four flags, the gamma and eight more numbers.
constexpr ULONGLONG kSmallestRecord = 1 + 4 * 4 + 8 + 8 * 4;

} // namespace

bool FilterPreset::operator==(const FilterPreset& o) const
{
    // The name counts too, so two presets with equal tone values but different names are unequal.
    return name == o.name && filters == o.filters && levelsOn == o.levelsOn && inputDark == o.inputDark &&
           inputLight == o.inputLight;
}

std::vector<FilterPreset> ReadFilterPresets(CArchive& ar)
{
    int count = 0;
    ar >> count;
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. The
    // smallest record takes 57 bytes: with 100 bytes left, 100 / 57 gives 1, and a count of 2 is
    // refused.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.BytesRemaining() / kSmallestRecord)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<FilterPreset> presets(static_cast<size_t>(count));
    for (FilterPreset& p : presets) {
        // This order must match WriteFilterPresets, as the records carry no field tags.
        ar >> p.name;
        p.filters.Read(ar);
        ar >> p.levelsOn >> p.inputDark >> p.inputLight;
    }
    return presets;
}

void WriteFilterPresets(CArchive& ar, const std::vector<FilterPreset>& presets)
{
    ar << static_cast<int>(presets.size());
    for (const FilterPreset& p : presets) {
        ar << p.name;
        p.filters.Write(ar);
        ar << p.levelsOn << p.inputDark << p.inputLight;
    }
}

CString FilterPresetsPath(bool make)
{
    return PresetFilePath(u"filters.lib", make);
}

bool LoadFilterPresetsFile(const CString& path, std::vector<FilterPreset>& presets)
{
    return LoadPresetList(path, presets, ReadFilterPresets);
}

bool SaveFilterPresetsFile(const CString& path, const std::vector<FilterPreset>& presets)
{
    return WritePresetFile(path, [&](CArchive& ar) { WriteFilterPresets(ar, presets); });
}
