#pragma once
// The after-capture presets of "presets.lib": one named set of the Options
// pane's choices (effects, sharpening, three resize variants, photo filters).
// The file lies in the user folder of the "preset" category; it begins with
// the negated format version (files without one are version 10) and a count.
// Versions 10 to 14 are read; version 14 is written.

#include "app/PhotoFilterValues.h"
#include "platform/framework/Archive.h"
#include "platform/framework/String.h"

#include <vector>

struct CaptureResizeVariant {
    int on = 0;
    int type = 0;
    int percent = 100;
    int width = 320;
    int height = 200;
    int filter = 0;
    bool operator==(const CaptureResizeVariant& o) const
    {
        return on == o.on && type == o.type && percent == o.percent && width == o.width && height == o.height &&
               filter == o.filter;
    }
};

struct CapturePreset {
    CString name;
    int border = 0;
    int shadow = 0;
    int sharpenOn = 0;
    int crispOn = 0;
    int sharpenAmount = 0;
    int crispAmount = 0;
    CaptureResizeVariant a, b, c;
    int photoFiltersOn = 0;
    PhotoFilterValues filters;
    int buttonize = 0;
    int feather = 0;

    bool operator==(const CapturePreset& other) const;
};

inline constexpr int kCapturePresetsVersion = 14;

// Reads the version, the count and the records; an unknown version, a count
// that the bytes left cannot hold, or a damaged record raises the archive exception.
std::vector<CapturePreset> ReadCapturePresets(CArchive& ar);
// Writes version 14.
void WriteCapturePresets(CArchive& ar, const std::vector<CapturePreset>& presets);

// "<user folder of preset>/presets.lib"; the folder is made when make is set.
CString CapturePresetsPath(bool make = false);
// The presets of the file; false (and presets untouched) when it is missing or damaged.
bool LoadCapturePresetsFile(const CString& path, std::vector<CapturePreset>& presets);
// Writes a new file and puts it in place of the old one; false when that failed.
bool SaveCapturePresetsFile(const CString& path, const std::vector<CapturePreset>& presets);
