#pragma once
// The photo-filter presets of "filters.lib": one named set of the tone
// corrections of the after-capture chain. The file lies in the user folder of
// the "preset" category and holds a count and the records, in the framework's
// archive layout without a version.

#include "app/PhotoFilterValues.h"
#include "platform/framework/Archive.h"
#include "platform/framework/String.h"

#include <vector>

struct FilterPreset {
    CString name;
    PhotoFilterValues filters;
    int levelsOn = 0;
    int inputDark = 0;
    int inputLight = 255;

    bool operator==(const FilterPreset& other) const;
};

// Reads the count and the records; a count that the bytes left cannot hold,
// or any damaged record, raises the archive exception.
std::vector<FilterPreset> ReadFilterPresets(CArchive& ar);
void WriteFilterPresets(CArchive& ar, const std::vector<FilterPreset>& presets);

// "<user folder of preset>/filters.lib"; the folder is made when make is set.
CString FilterPresetsPath(bool make = false);
// The presets of the file; false (and presets untouched) when it is missing or damaged.
bool LoadFilterPresetsFile(const CString& path, std::vector<FilterPreset>& presets);
// Writes a new file and puts it in place of the old one; false when that failed.
bool SaveFilterPresetsFile(const CString& path, const std::vector<FilterPreset>& presets);
