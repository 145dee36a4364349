/*
 * Converts lists of capture presets to and from their archive form and ties that to the preset
 * file. The reader first settles the format version, checks the count against the bytes left and
 * then takes the fields that version has. The writer puts out the newest layout only, in exactly
 * the order the reader expects, so the two have to be changed together. The load and save
 * functions hand these two to the shared preset file helpers.
 */
#include "app/CapturePreset.h"

#include "animation/PresetFiles.h"
#include "platform/framework/Exceptions.h"

namespace {

constexpr int kOldestVersion = 10;

// The smallest record of a version: an empty name (one byte), then its numbers.
ULONGLONG SmallestRecord(int version)
{
    // Comes to 89 bytes for version 10 and 153 for version 14. A new field in the format has to be
    // added here too, or the check of the count becomes too lenient.
    ULONGLONG bytes = 1 + 10 * 4 + 5 * 4 + 8 + 5 * 4;
    if (version >= 11) bytes += 4;
    if (version >= 12) bytes += 4;
    if (version >= 13) bytes += 8 * 4;
    if (version >= 14) bytes += 6 * 4;
    return bytes;
}

void ReadVariant(CArchive& ar, CaptureResizeVariant& v)
{
    ar >> v.on >> v.type >> v.percent >> v.width >> v.height >> v.filter;
}

void WriteVariant(CArchive& ar, const CaptureResizeVariant& v)
{
    ar << v.on << v.type << v.percent << v.width << v.height << v.filter;
}

} // namespace

// Compares all the fields; a field added to the struct has to be added here, or changes to it go
// unnoticed.
bool CapturePreset::operator==(const CapturePreset& o) const
{
    return name == o.name && border == o.border && shadow == o.shadow && sharpenOn == o.sharpenOn &&
           crispOn == o.crispOn && sharpenAmount == o.sharpenAmount && crispAmount == o.crispAmount && a == o.a &&
           b == o.b && c == o.c && photoFiltersOn == o.photoFiltersOn && filters == o.filters &&
           buttonize == o.buttonize && feather == o.feather;
}

std::vector<CapturePreset> ReadCapturePresets(CArchive& ar)
{
    int first = 0;
    ar >> first;
    int version = kOldestVersion;
    int count = first;
    // A first value of 3 is a count of three old records, while -14 is a version with the count
    // after it. Values from -10 to -1 are neither; they stay in count and are rejected below as
    // negative.
    if (first < -kOldestVersion) {
        // A version this program does not know has fields it cannot place.
        if (first < -kCapturePresetsVersion) AfxThrowArchiveException(CArchiveException::badSchema);
        version = -first;
        ar >> count;
    }
    // Checked before the vector is allocated, so a damaged count cannot ask for huge memory. With
    // 1530 bytes left in version 14, at most 10 records pass.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.BytesRemaining() / SmallestRecord(version))
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<CapturePreset> presets(static_cast<size_t>(count));
    for (CapturePreset& p : presets) {
        ar >> p.name >> p.border >> p.shadow >> p.sharpenOn >> p.sharpenAmount;
        ReadVariant(ar, p.a);
        ar >> p.photoFiltersOn;
        p.filters.Read(ar);
        // Fields that an older version lacks keep the defaults of the struct.
        if (version >= 11) ar >> p.buttonize;
        if (version >= 12) ar >> p.feather;
        if (version >= 13) {
            ar >> p.crispOn >> p.crispAmount;
            ReadVariant(ar, p.b);
        }
        if (version >= 14) ReadVariant(ar, p.c);
    }
    return presets;
}

void WriteCapturePresets(CArchive& ar, const std::vector<CapturePreset>& presets)
{
    ar << -kCapturePresetsVersion << static_cast<int>(presets.size());
    for (const CapturePreset& p : presets) {
        ar << p.name << p.border << p.shadow << p.sharpenOn << p.sharpenAmount;
        WriteVariant(ar, p.a);
        ar << p.photoFiltersOn;
        p.filters.Write(ar);
        ar << p.buttonize << p.feather << p.crispOn << p.crispAmount;
        WriteVariant(ar, p.b);
        WriteVariant(ar, p.c);
    }
}

CString CapturePresetsPath(bool make)
{
    return PresetFilePath(u"presets.lib", make);
}

bool LoadCapturePresetsFile(const CString& path, std::vector<CapturePreset>& presets)
{
    return LoadPresetList(path, presets, ReadCapturePresets);
}

bool SaveCapturePresetsFile(const CString& path, const std::vector<CapturePreset>& presets)
{
    return WritePresetFile(path, [&](CArchive& ar) { WriteCapturePresets(ar, presets); });
}
