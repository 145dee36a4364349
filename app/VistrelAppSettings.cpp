// The application's settings, the saved-captures list "saved.lst", the
// clean-up of drag-out pictures, the missing-texture report, the print
// and tablet settings, and what the canvas view takes of them.

#include "app/VistrelApp.h"

#include "animation/UserDiffData.h"
#include "document/MissingTexturesDlg.h"
#include "exchange/PrintSizeMath.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/ReplacementCFile.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The integer settings the application reads at start; those marked atExit
// are written back when the program ends.
struct AppIntSetting {
    const char16_t* section;
    const char16_t* key;
    int defaultValue;
    // A pointer to the member, so one row of the table serves both reading and writing and the two
    // cannot drift apart.
    int CVistrelApp::*member;
    // False keeps a setting out of WriteSettings; m_nFreeform, for one, is written by
    // SaveTabletSettings instead.
    bool atExit;
};

const AppIntSetting kIntSettings[] = {
    {u"Auto", u"Restore", 1, &CVistrelApp::m_bAutoRestore, true},
    {u"Send", u"Clipboard", 1, &CVistrelApp::m_bSendClipboard, true},
    {u"Send", u"Disk", 0, &CVistrelApp::m_bSendDisk, true},
    {u"Settings", u"Drag", 1, &CVistrelApp::m_bDrag, true},
    {u"Settings", u"SHowHelp", 1, &CVistrelApp::m_bShowHelp, false},
    {u"Settings", u"SHowText", 1, &CVistrelApp::m_bShowText, false},
    {u"GSettings", u"Freeform", 0, &CVistrelApp::m_nFreeform, false},
};

const char16_t* const kDiskSection = u"Disk";
const char16_t* const kDiskKey = u"Filename";
const char16_t* const kPrintSection = u"GSettings";

// The user folder of a category of "Vistrel5" with a trailing separator.
CString UserFolderOf(const char16_t* category, bool create)
{
    CUserDiffData store(u"Vistrel5", category);
    const CString folder = create ? store.CreateUserFolder() : store.GetUserFolder();
    // An empty folder stays empty so that callers can test for failure; adding the separator would
    // turn it into "/", the root of the file system.
    return folder.IsEmpty() || folder.Right(1) == u"/" ? folder : folder + u"/";
}

// How many captures count as kept: the stored limit, held between 0 and the list's size. With a
// limit of 100, a list of 130 gives 100 and a list of 40 gives 40; a negative limit gives 0.
int KeepCount(CVistrelApp& app, int size)
{
    // The key's spelling is part of the stored settings: respelling it would lose the limit
    // already saved.
    const int keep = static_cast<int>(app.GetProfileInt(u"Settings", u"KeppTrack", 100));
    return keep < 0 ? 0 : (keep < size ? keep : size);
}

// Only the name is lowered, so the prefix must be passed in lower case. A name shorter than the
// prefix does not match.
bool StartsWithNoCase(const std::string& name, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= name.size() || std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

} // namespace

void CVistrelApp::ReadSettings()
{
    for (const AppIntSetting& s : kIntSettings)
        this->*s.member = static_cast<int>(GetProfileInt(s.section, s.key, s.defaultValue));
    // Passing false looks the folder up without creating it, as it merely supplies the default
    // file name for the next line.
    const CString snapshots = UserFolderOf(u"Snapshots", false);
    m_strDiskFilename = GetProfileString(kDiskSection, kDiskKey, snapshots + u"snap1.bmp");
}

// Sizes are stored as whole hundredths, so the defaults 600 and 400 become 6.0 and 4.0.
// RunPrintOptions writes them back in the same form.
void CVistrelApp::ReadPrintSettings()
{
    m_nPrintDpi = static_cast<int>(GetProfileInt(kPrintSection, u"DPI", 96));
    m_nPrintMode = static_cast<int>(GetProfileInt(kPrintSection, u"Print", 0));
    m_dPrintWidth = static_cast<int>(GetProfileInt(kPrintSection, u"PrintSzW", 600)) / 100.0;
    m_dPrintHeight = static_cast<int>(GetProfileInt(kPrintSection, u"PrintSzH", 400)) / 100.0;
}

// ExitInstance calls this only in the instance that read the settings; a second start would
// otherwise write members it never filled.
void CVistrelApp::WriteSettings()
{
    for (const AppIntSetting& s : kIntSettings)
        if (s.atExit) WriteProfileInt(s.section, s.key, this->*s.member);
    WriteProfileString(kDiskSection, kDiskKey, m_strDiskFilename);
}

CString CVistrelApp::SavedCapturesListPath()
{
    const CString folder = UserFolderOf(u"save", true);
    return folder.IsEmpty() ? folder : folder + u"saved.lst";
}

// TRUE reads the list from disk, FALSE writes it. The file holds a count followed by that many
// strings. Damaged data can raise an exception part way through reading, so the caller must catch
// it and drop the partial list, as InitInstance does.
BOOL CVistrelApp::LoadSaveCapturesList(BOOL load)
{
    const CString path = SavedCapturesListPath();
    if (path.IsEmpty()) return FALSE;
    if (load) {
        CFile file;
        if (!file.Open(path, CFile::modeRead)) return FALSE;
        CArchive ar(&file, CArchive::load, 4096);
        // Emptied only once the file is open, so a missing file leaves the list as it was.
        m_RecentCaptures.RemoveAll();
        int count = 0;
        ar >> count;
        if (count < 1) return TRUE;
        // Each path takes at least its one-byte length: a count the file
        // cannot hold is damage, not a reason to loop.
        ar.CheckCount(static_cast<ULONGLONG>(count), 1);
        for (int i = 0; i < count; ++i) {
            CString item;
            ar >> item;
            m_RecentCaptures.AddTail(item);
        }
        return TRUE;
    }
    // The count goes out ahead of the strings, so it must equal the number written. KeepCount
    // never exceeds the list's size, which lets the loop below supply exactly that many.
    const int count = KeepCount(*this, static_cast<int>(m_RecentCaptures.GetCount()));
    CReplacementCFile file;
    if (!file.Create(path)) return FALSE;
    {
        CArchive ar(&file, CArchive::store, 4096);
        ar << count;
        POSITION pos = m_RecentCaptures.GetHeadPosition();
        for (int i = 0; i < count && pos; ++i) ar << m_RecentCaptures.GetNext(pos);
        // The archive buffers its output, so it must be closed before Commit; otherwise the last
        // strings might not have reached the file.
        ar.Close();
    }
    return file.Commit() ? TRUE : FALSE;
}

// Looks only at the leading entries that a save would keep. With a limit of 2 and three captures,
// the third counts as not saved, and CleanDropTemp may delete its picture.
BOOL CVistrelApp::IsInSavedList(const CString& path)
{
    const int count = KeepCount(*this, static_cast<int>(m_RecentCaptures.GetCount()));
    POSITION pos = m_RecentCaptures.GetHeadPosition();
    for (int i = 0; i < count && pos; ++i)
        if (m_RecentCaptures.GetNext(pos) == path) return TRUE;
    return FALSE;
}

// Must run after the saved list is loaded, as InitInstance does: with an empty list no picture
// would be held back from deletion.
void CVistrelApp::CleanDropTemp()
{
    const CString folder = UserFolderOf(u"droptemp", false);
    if (folder.IsEmpty()) return;
    std::error_code error;
    std::vector<std::filesystem::path> doomed;
    // The error-code forms are used so that a missing or unreadable folder ends the walk instead
    // of throwing.
    for (std::filesystem::directory_iterator it(folder.ToUtf8(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!StartsWithNoCase(name, "ddimage")) continue;
        std::error_code statusError;
        // symlink_status judges a link itself, not what it points to. Directories, and entries
        // whose state cannot be read, are left alone.
        if (it->symlink_status(statusError).type() == std::filesystem::file_type::directory || statusError) continue;
        // Compared as text, so a capture is protected only if the list spells its full path just
        // as this walk does.
        if (IsInSavedList(CString::FromUtf8(it->path().string()))) continue;
        doomed.push_back(it->path());
    }
    // Deleted after the walk, so the folder does not change under it; a file
    // that cannot go stays.
    for (const std::filesystem::path& path : doomed) std::filesystem::remove(path, error);
}

CString CVistrelApp::MissingTexturesText() const
{
    CString text;
    // Skips a list without names, heading included, so two empty lists give an empty text. Names
    // "a" and "b" give the heading and then one line for each.
    auto add = [&text](const CStringList& names, const char16_t* heading) {
        if (names.IsEmpty()) return;
        text += heading;
        for (POSITION pos = names.GetHeadPosition(); pos;) text += names.GetNext(pos) + u"\r\n";
    };
    add(m_MissingTextures, u"Missing Textures:\r\n");
    add(m_MissingTranspTextures, u"Missing Transparency Textures:\r\n");
    return text;
}

void CVistrelApp::ReportMissingTextures()
{
    const CString text = MissingTexturesText();
    if (text.IsEmpty()) return;
    // A runner, when set, takes the place of the dialog and receives the same text.
    if (m_missingTexturesRunner)
        m_missingTexturesRunner(text);
    else {
        CMissingTexturesDlg dialog(m_pMainWnd);
        dialog.m_strList = text;
        dialog.DoModal();
    }
    // Cleared after showing, so the next report names only what was noted since this one.
    ClearMissingTextures();
}

void CVistrelApp::ClearMissingTextures()
{
    m_MissingTextures.RemoveAll();
    m_MissingTranspTextures.RemoveAll();
}

void CVistrelApp::SaveTabletSettings()
{
    WriteProfileInt(kPrintSection, u"Tablet", m_nTablet);
    WriteProfileInt(kPrintSection, u"Freeform", m_nFreeform);
}

BOOL CVistrelApp::RunPrintOptions(int a, int b, void* document)
{
    // The runner works on a copy. If there is no runner or it returns false, the members and the
    // stored settings both stay unchanged.
    PrintOptions options{m_nPrintDpi, m_nPrintMode, m_dPrintWidth, m_dPrintHeight};
    if (!m_printOptionsRunner || !m_printOptionsRunner(a, b, document, options)) return FALSE;
    m_nPrintDpi = options.dpi;
    m_nPrintMode = options.mode;
    m_dPrintWidth = options.width;
    m_dPrintHeight = options.height;
    WriteProfileInt(kPrintSection, u"DPI", m_nPrintDpi);
    WriteProfileInt(kPrintSection, u"Print", m_nPrintMode);
    // Digits beyond hundredths are cut off, not rounded: 8.279 is stored as 827 and read as 8.27
    // at the next start, while this run keeps 8.279.
    WriteProfileInt(kPrintSection, u"PrintSzW", static_cast<int>(std::trunc(m_dPrintWidth * 100)));
    WriteProfileInt(kPrintSection, u"PrintSzH", static_cast<int>(std::trunc(m_dPrintHeight * 100)));
    return TRUE;
}

bool CVistrelApp::ReadPrintSize(PrintSizeChoice& choice)
{
    // Filled by position, with the mode before the DPI; PrintOptions above takes them the other
    // way round.
    choice = {m_nPrintMode, m_nPrintDpi, m_dPrintWidth, m_dPrintHeight};
    return true;
}

CString CVistrelApp::HotKeyText(int index)
{
    // Valid indexes are 0 to 4; any other gets the fallback text instead of reading past the
    // array.
    return index >= 0 && index < 5 ? m_strHotKeyText[index] : CString(u"Not assigned");
}

CString CVistrelApp::AddPastedTexture(const BYTE* pixels, int width, int height)
{
    return m_TextureBank.AddPastedTexture(pixels, width, height);
}

void CVistrelApp::EditPackageInNewDocument(CView& parent, CDrawObject& package)
{
    // Both must be set before OnFileNew, because the new document picks them up while it starts.
    // They are borrowed pointers, so parent and package must outlive that call.
    m_pPackageParentView = &parent;
    m_pPackageObject = &package;
    OnFileNew();
    // A new document takes the request when it starts; none is left waiting.
    m_pPackageParentView = nullptr;
    m_pPackageObject = nullptr;
}

void CVistrelApp::SetProjectVersionFromHeader(const CString& header)
{
    static const struct {
        const char16_t* header;
        int version;
    } kVersions[] = {{u"VUREVOZW1.0", 1}, {u"VUREVOZW2.0", 2}, {u"VUREVOZ2.1", 21}, {u"VUREVOZ3", 3}, {u"VUREVOZ4", 4}};
    // The header must match exactly; an unknown one leaves m_nProjectVersion as it was. Version
    // 2.1 is held as 21, so these numbers do not sort by age: 21 is greater than 4.
    for (const auto& v : kVersions)
        if (header == v.header) m_nProjectVersion = v.version;
}
