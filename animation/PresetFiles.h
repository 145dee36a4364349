#pragma once
// What the two preset files share: their place in the user folder of the
// "preset" category, reading into a new list that replaces the caller's only
// when the whole file was read, and writing a new file renamed over the old.

#include "platform/framework/Archive.h"
#include "platform/framework/String.h"

#include <functional>

// "<user folder of preset>/<name>"; the folder is made when make is set; empty when there is none.
CString PresetFilePath(LPCTSTR name, bool make);
// Runs read over the file; false when it is missing or read raised the archive exception.
bool ReadPresetFile(const CString& path, const std::function<void(CArchive&)>& read);
// Runs write into a new file put in place of the old one; false when anything failed.
bool WritePresetFile(const CString& path, const std::function<void(CArchive&)>& write);

template <class Record, class Reader>
bool LoadPresetList(const CString& path, std::vector<Record>& presets, Reader reader)
{
    std::vector<Record> read;
    if (!ReadPresetFile(path, [&](CArchive& ar) { read = reader(ar); })) return false;
    presets.swap(read);
    return true;
}
