#include "app/FilterPreset.h"

#include "library/UserDiffData.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/ReplacementCFile.h"

namespace {

// The smallest record: an empty name (one byte), four flags, the gamma and eight more numbers.
constexpr ULONGLONG kSmallestRecord = 1 + 4 * 4 + 8 + 8 * 4;

} // namespace

bool FilterPreset::operator==(const FilterPreset& o) const
{
    return name == o.name && contrastOn == o.contrastOn && brightnessOn == o.brightnessOn && boostOn == o.boostOn &&
           gammaOn == o.gammaOn && gamma == o.gamma && autoLevelOn == o.autoLevelOn &&
           desaturateOn == o.desaturateOn && contrastAmount == o.contrastAmount &&
           brightnessAmount == o.brightnessAmount && boostAmount == o.boostAmount && levelsOn == o.levelsOn &&
           inputDark == o.inputDark && inputLight == o.inputLight;
}

std::vector<FilterPreset> ReadFilterPresets(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.BytesRemaining() / kSmallestRecord)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::vector<FilterPreset> presets(static_cast<size_t>(count));
    for (FilterPreset& p : presets) {
        ar >> p.name >> p.contrastOn >> p.brightnessOn >> p.boostOn >> p.gammaOn >> p.gamma >> p.autoLevelOn >>
            p.desaturateOn >> p.contrastAmount >> p.brightnessAmount >> p.boostAmount >> p.levelsOn >> p.inputDark >>
            p.inputLight;
    }
    return presets;
}

void WriteFilterPresets(CArchive& ar, const std::vector<FilterPreset>& presets)
{
    ar << static_cast<int>(presets.size());
    for (const FilterPreset& p : presets) {
        ar << p.name << p.contrastOn << p.brightnessOn << p.boostOn << p.gammaOn << p.gamma << p.autoLevelOn
           << p.desaturateOn << p.contrastAmount << p.brightnessAmount << p.boostAmount << p.levelsOn << p.inputDark
           << p.inputLight;
    }
}

CString FilterPresetsPath(bool make)
{
    CUserDiffData data(u"Vistrel5", u"preset");
    const CString folder = make ? data.CreateUserFolder() : data.GetUserFolder();
    if (folder.IsEmpty()) return CString();
    return data.GetUserFilePath(u"filters.lib");
}

bool LoadFilterPresetsFile(const CString& path, std::vector<FilterPreset>& presets)
{
    if (path.IsEmpty()) return false;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        CArchive ar(&file, CArchive::load);
        std::vector<FilterPreset> read = ReadFilterPresets(ar);
        presets.swap(read);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

bool SaveFilterPresetsFile(const CString& path, const std::vector<FilterPreset>& presets)
{
    if (path.IsEmpty()) return false;
    CReplacementCFile file;
    if (!file.Create(path)) return false;
    try {
        {
            CArchive ar(&file, CArchive::store);
            WriteFilterPresets(ar, presets);
            ar.Close();
        }
        return file.Commit();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        return false;
    }
}
