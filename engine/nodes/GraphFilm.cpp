/*
 * Recolours an image through a colour table read from a square PNG, picked from a list of files
 * found at run time. The selected parameter value is only an index into the scanned path list, so
 * the list must exist before the index means anything; Process scans on its first run and loading
 * a saved record scans again. Process then compares the selected path with the one last tried and
 * reads the PNG only when they differ. Records carry a file name in place of the index, because
 * the index depends on what the folders hold.
 */
#include "engine/nodes/GraphFilm.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/UserData.h"
#include "engine/nodes/NodeValues.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Paths.h"
#include "platform/imaging/KitFiles.h"

#include <algorithm>
#include <filesystem>

namespace torvane {

namespace {

namespace fs = std::filesystem;

// Appends the "*.png" files of folder (any case of the extension), at most
// up to limit paths in all.
void AppendPngFiles(const CString& folder, std::vector<CString>& paths, size_t limit)
{
    // The error_code forms are used throughout, so a missing or unreadable folder ends the loop
    // and adds nothing instead of throwing.
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder.ToUtf8()), ec), end; !ec && it != end; it.increment(ec)) {
        // The limit counts paths already in the vector, so the folder scanned first uses up the
        // room and the second gets what is left.
        if (paths.size() >= limit)
            return;
        std::error_code typeError;
        if (it->is_directory(typeError))
            continue;
        const CString name = CString::FromUtf8(it->path().filename().string());
        // Passing this test guarantees that a path ends in a four-character extension, which the
        // sort key in ScanPresets cuts off without checking.
        if (name == u"." || name == u".." || name.GetLength() < 4 || name.Right(4).CompareNoCase(u".png") != 0)
            continue;
        paths.push_back(VsJoinPath(folder, name));
    }
}

// Returns the path whole when it has no forward slash past its first character.
CString FileNameOf(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash > 0 ? path.Mid(slash + 1) : path;
}

CString LowerFileName(const CString& path)
{
    CString name = FileNameOf(path);
    name.MakeLower();
    return name;
}

} // namespace

CGraphFilm::CGraphFilm()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Film Simulation";
    AddParameter(u"Strength", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Film Presets", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"", 0, 0, 0, kParamDropDown, 0);
    AddParameter(u"CLUT", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Torvane", 0, 0, 1, kParamPlaceholder, 0);
    AddParameter(u"The factory presets are Hald colour lookup images made for this program by its own build "
                 u"tools; they carry no outside licence and may be used and shared freely. Add your own Hald "
                 u"PNG files to the film folder of your Torvane documents.",
                 0, 0, 1, kParamInfoText, 0);
    AddParameter(u"The trademark names in the Presets are for informational purposes only and to hint at "
                 u"similarities with a certain film stock.",
                 0, 0, 1, kParamInfoText, 0);
}

// For example "film/old_stock.png" becomes "old_stock.png", "old_stock", "old stock" and last "Old
// stock". A name whose only dot comes first keeps it, so the label does not end up empty.
CString CGraphFilm::PresetLabel(const CString& path)
{
    CString label = FileNameOf(path);
    const int dot = label.ReverseFind(u'.');
    if (dot > 0)
        label = label.Left(dot);
    label.Replace(u'_', u' ');
    if (!label.IsEmpty())
        label = label.Left(1).MakeUpper() + label.Mid(1);
    return label;
}

// Rebuilds the list from nothing and puts the selection back to 0, so a caller that wants to keep
// a choice must set it again afterwards.
void CGraphFilm::ScanPresets()
{
    m_presetPaths.clear();
    AppendPngFiles(VsJoinPath(VsProgramFolder(), u"film"), m_presetPaths, kMaxPresets);
    AppendPngFiles(CUserData(u"Torvane", 0).GetSubFolder(u"film"), m_presetPaths, kMaxPresets);
    // By the lower-cased path without its extension, code unit by code unit;
    // equal keys keep the order they were found in.
    auto key = [](const CString& path) {
        // Without the extension "a" sorts before "a-b"; with it, "a-b.png" would come first, since
        // "-" is lower than ".". The folder is part of the key, so files group by folder before
        // name.
        CString lower = path.Left(path.GetLength() - 4);
        lower.MakeLower();
        return lower.Str();
    };
    std::stable_sort(m_presetPaths.begin(), m_presetPaths.end(),
                     [&](const CString& a, const CString& b) { return key(a) < key(b); });
    // Item i of the "|" separated list must stay the label of m_presetPaths[i], because the
    // selected value indexes both.
    CString labels;
    for (size_t i = 0; i < m_presetPaths.size(); ++i)
        labels += (i ? CString(u"|") : CString()) + PresetLabel(m_presetPaths[i]);
    // The upper bound is the number of files, one past the last index: with 3 files, 0 to 2 pick a
    // file and 3 leaves Process with an empty path.
    SetParameter(kPreset, labels, 0, 0, static_cast<double>(m_presetPaths.size()), kParamDropDown);
    // Set even when no file was found, so that empty folders are not searched again on each run.
    m_scanned = 1;
}

// Drops the old table first, so each early return leaves the lookup cleared and the level 0.
void CGraphFilm::LoadClut(const CString& path)
{
    // Recorded before the load is tried, so a file that fails is not opened again on every run
    // while it stays selected.
    m_clutPath = path;
    m_lookup.Clear();
    m_clut.FreeImage();
    m_level = 0;
    auto report = [this](const char16_t* text) { SetParameter(kClutStatus, text, 0, 0, 1, kParamLabel); };
    if (path.IsEmpty()) {
        report(u"CLUT");
        return;
    }
    // The header first: the shape decides before any pixels are read.
    UINT width = 0, height = 0, bitsPerChannel = 0;
    HISSRC source = _is6_OpenFileSourceW(path.GetString());
    const BOOL isPng = source && _is6_GetPNGDims(source, &width, &height, &bitsPerChannel, nullptr, nullptr);
    if (source)
        _is6_CloseSource(source);
    if (!isPng) {
        report(u"Invalid CLUT!");
        return;
    }
    const bool sixteen = bitsPerChannel == 16;
    // Capped before the cast, so a huge width in the header cannot turn into a negative int.
    const int side = static_cast<int>(std::min<UINT>(width, 1u << 30));
    const int level = width == height ? HaldLevelOfSide(side) : 0;
    // The side must be the cube of the level: a side of 512 fits level 8, as 8 * 8 * 8 = 512. A
    // picture that is not square has level 0 here and takes this branch too.
    if (level < 1 || static_cast<int64_t>(level) * level * level != side) {
        // Not a Hald image: the depth is reported and nothing is kept.
        report(sixteen ? u"48 bit CLUT loaded" : u"24 bit CLUT loaded");
        return;
    }
    if (level < kHaldMinLevel || level > kHaldMaxLevel) {
        report(u"Invalid CLUT!");
        return;
    }
    const int result = sixteen ? m_clut.LoadPNG48(path) : m_clut.LoadFile(path, CISImageEx::typePng);
    // The decoded picture must agree with the header, as level and depth were worked out from the
    // header alone.
    if (result != CISImageEx::resultOk || !m_clut.HasPixels() || m_clut.GetWidth() != side ||
        m_clut.GetHeight() != side || m_clut.GetBits() != (sixteen ? 48 : 24)) {
        m_clut.FreeImage();
        report(u"Invalid CLUT!");
        return;
    }
    m_level = level;
    HaldClut clut;
    clut.pixels = m_clut.GetPixels();
    clut.level = level;
    clut.sixteenBits = sixteen;
    m_lookup.Prepare(clut);
    report(sixteen ? u"48 bit CLUT loaded" : u"24 bit CLUT loaded");
}

int CGraphFilm::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    // Read before the scan below, which sets the parameter to 0.
    const int index = TruncParam(GetParamValue(kPreset));
    if (!m_scanned) {
        ScanPresets();
        // The scan starts the list at 0; the choice made before it stands.
        if (index >= 0 && index <= static_cast<int>(m_presetPaths.size()))
            SetParamValue(kPreset, index);
    }
    // An index outside the list gives an empty path, for which LoadClut just clears the table.
    const CString path =
        index >= 0 && index < static_cast<int>(m_presetPaths.size()) ? m_presetPaths[index] : CString();
    if (path != m_clutPath)
        LoadClut(path);
    // The output is the input's copy, mapped as it is copied.
    m_lookup.Apply(*in, m_output, GetParamValue(kStrength) * 0.01);
    return 1;
}

void CGraphFilm::SerializeExtra(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        const int index = TruncParam(GetParamValue(kPreset));
        const bool listed = index >= 0 && index < static_cast<int>(m_presetPaths.size());
        ar << (listed ? FileNameOf(m_presetPaths[index]) : CString());
        return;
    }
    // The string is read before any return, so the archive stands after this record whether or not
    // a preset matches.
    CString stored;
    ar >> stored;
    // The scan also marks the list as scanned, so the next Process keeps the selection made here.
    ScanPresets();
    stored.MakeLower();
    if (stored.IsEmpty())
        return;
    // A name that is no longer in the folders falls back to the first preset.
    int found = 0;
    // There is no early exit: if both folders hold the same file name, the one later in the sorted
    // list wins.
    for (size_t i = 0; i < m_presetPaths.size(); ++i) {
        if (LowerFileName(m_presetPaths[i]) == stored)
            found = static_cast<int>(i);
    }
    SetParamValue(kPreset, found);
}

// The preset list is filled at run time, so its text, value and maximum are copied from the live
// parameter; the entry's other fields, and other parameters, stay as the caller had them.
void CGraphFilm::ExportParam(int index, CGraphParamItem* entry)
{
    CGraphParamItem own;
    if (index != kPreset || !entry || !GetParams().GetEntryCopy(kPreset, &own))
        return;
    entry->text = own.text;
    entry->value = own.value;
    entry->max = own.max;
}

// Writes a fixed text for the preset parameter in place of the label list, which depends on the
// files of this machine.
void CGraphFilm::GetParamSaveText(int index, CString* text)
{
    if (index == kPreset && text)
        *text = u"<loaded on runtime>";
}

void CGraphFilm::ResetParams()
{
    SetParamValue(kStrength, 100);
    SetParamValue(kPreset, 0);
}

} // namespace torvane
