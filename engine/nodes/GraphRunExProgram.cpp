// Run External App: running the program, the recent programs, the watch on
// the image file and the questions of the panel's buttons.

#include "engine/nodes/GraphRunEx.h"

#include "engine/GraphMaster.h"
#include "engine/TorvaneApi.h"
#include "engine/nodes/NodeParams.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/MessageBox.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace torvane {

namespace {

// Recent programs are stored one per entry under this section, numbered from 0 with the front of
// the list first: LastRunPrgs0, LastRunPrgs1 and so on.
const char16_t kSection[] = u"Settings";
const char16_t kRecentEntry[] = u"LastRunPrgs%d";

// Guards g_confirm, g_launch and g_allowed. It is not recursive, so no hook may be called while it
// is held: a hook that set another hook would then block on itself.
std::mutex g_hookLock;
CGraphRunEx::ConfirmHook g_confirm;
CGraphRunEx::LaunchHook g_launch;
// Program and arguments the user allowed in this session.
std::set<std::u16string> g_allowed;

// Returns a copy taken under the lock, so the caller can run the hook after the lock is released,
// even if another thread replaces it meanwhile.
CGraphRunEx::ConfirmHook ConfirmHookNow()
{
    std::lock_guard<std::mutex> hold(g_hookLock);
    return g_confirm;
}

// Starts the program through the hook if one is set, else through the shell. Either way RunProgram
// reads the result by the shell's convention, so a hook must return more than 32 for success.
int Launch(const CString& program, const CString& parameters)
{
    CGraphRunEx::LaunchHook launch;
    {
        std::lock_guard<std::mutex> hold(g_hookLock);
        launch = g_launch;
    }
    if (launch)
        return launch(program, parameters);
    return CShellOpen::Open(program, parameters, CString());
}

CString EntryName(int i)
{
    CString entry;
    entry.Format(kRecentEntry, i);
    return entry;
}

} // namespace

// Installs the hook and hands back the one it replaces, so a caller can restore it later.
CGraphRunEx::ConfirmHook CGraphRunEx::SetConfirmHook(ConfirmHook hook)
{
    std::lock_guard<std::mutex> hold(g_hookLock);
    std::swap(g_confirm, hook);
    // The permissions came from the hook being replaced; the new one has to be asked again.
    g_allowed.clear();
    return hook;
}

CGraphRunEx::LaunchHook CGraphRunEx::SetLaunchHook(LaunchHook hook)
{
    std::lock_guard<std::mutex> hold(g_hookLock);
    std::swap(g_launch, hook);
    return hook;
}

// Reads entries until the first empty one, so a gap in the stored numbering hides whatever follows
// it.
void CGraphRunEx::LoadRecentPrograms()
{
    m_recent.clear();
    for (int i = 0; i < kMaxRecent; ++i) {
        const CString path = AfxGetEngineProfile().GetProfileString(kSection, EntryName(i), u"");
        if (path.IsEmpty())
            break;
        m_recent.push_back(path);
    }
    UpdateRecentList();
    // A program already set on the node wins; an empty one takes the front of the list.
    if (GetParamText(kProgramParam).IsEmpty() && !m_recent.empty())
        GetParams().SetText(kProgramParam, m_recent.front());
}

// Rewrites the entries from 0 up to the list's length. Stored entries beyond that are left as they
// are.
void CGraphRunEx::SaveRecentPrograms()
{
    for (size_t i = 0; i < m_recent.size(); ++i)
        AfxGetEngineProfile().WriteProfileString(kSection, EntryName(static_cast<int>(i)), m_recent[i]);
}

// Rebuilds the selector's items from m_recent, in the same order, so an item's index is also the
// index into m_recent. Call it after every change to the list.
void CGraphRunEx::UpdateRecentList()
{
    CString names;
    for (size_t i = 0; i < m_recent.size(); ++i) {
        const CString& path = m_recent[i];
        const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
        if (i > 0)
            names += u'|';
        // C:\Apps\Paint.exe has its last slash at 7 and shows as Paint.exe; a path without a slash
        // gives -1 and is shown whole.
        names += slash > 0 ? path.Mid(slash + 1) : path;
    }
    GetParams().SetText(kRecentParam, names);
    // The empty case is handled apart because size() - 1 is unsigned and would wrap to a huge
    // maximum.
    GetParams().SetRange(kRecentParam, 0, m_recent.empty() ? 0 : static_cast<double>(m_recent.size() - 1));
}

// Puts a new program at the front. One already listed keeps its place; picking it in the selector
// is what moves it forward.
void CGraphRunEx::AddRecentProgram(const CString& path)
{
    if (std::find(m_recent.begin(), m_recent.end(), path) != m_recent.end())
        return;
    m_recent.insert(m_recent.begin(), path);
    // The oldest entry goes, so the list keeps the newest ten.
    if (m_recent.size() > static_cast<size_t>(kMaxRecent))
        m_recent.resize(kMaxRecent);
    UpdateRecentList();
    SaveRecentPrograms();
}

// Decides whether a program may start: yes if this pair was allowed earlier in the session, or if
// the program is in the recent list and has no arguments. Otherwise the confirm hook decides, and
// with no hook set the answer is no.
bool CGraphRunEx::MayRun(const CString& program, const CString& arguments, const CString& imageFile)
{
    // The line break keeps the two parts apart; without it "ab" with "c" and "a" with "bc" would
    // share one permission. The image file is not in the key, so a permission also holds for later
    // images.
    const std::u16string pair = program.Str() + u'\n' + arguments.Str();
    {
        std::lock_guard<std::mutex> hold(g_hookLock);
        if (g_allowed.count(pair))
            return true;
    }
    const bool known = std::find(m_recent.begin(), m_recent.end(), program) != m_recent.end();
    if (known && arguments.IsEmpty())
        return true;
    const ConfirmHook confirm = ConfirmHookNow();
    if (!confirm || !confirm(program, arguments, imageFile))
        return false;
    // The lock is taken anew because it was free while the hook ran. Two threads asking about the
    // same pair may both reach this point, and the set simply keeps one entry.
    std::lock_guard<std::mutex> hold(g_hookLock);
    g_allowed.insert(pair);
    return true;
}

// Checks the preconditions, prepares the image file, asks for permission and launches. It returns
// 0 when no program is set or no main image is loaded, and 1 otherwise, also when permission is
// refused or the launch fails.
int CGraphRunEx::RunProgram()
{
    const CString program = GetParamText(kProgramParam);
    const CString arguments = GetParamText(kArgumentsParam);
    if (program.IsEmpty()) {
        MessageBeep(MB_ICONASTERISK);
        return 0;
    }
    if (m_view.fullWidth == 0 || m_view.fullHeight == 0) {
        AfxMessageBox(u"Error\nYou need to have Main Image loaded in order to run external application", MB_OK);
        return 0;
    }
    if (!VsFileExists(program))
        return 1;
    // Comes before MayRun, which shows the image path to the confirm hook. A path still empty
    // afterwards means there is no file to hand over.
    PrepareTempFile(CString());
    if (m_imagePath.IsEmpty() || !MayRun(program, arguments, m_imagePath))
        return 1;
    // Must follow MayRun: a listed program without arguments passes unasked, so listing it earlier
    // would let it approve itself.
    AddRecentProgram(program);
    // The image path goes last, in quotes so that spaces do not split it: the argument /p gives /p
    // "C:\my pics\a.jpg".
    CString parameters = u"\"" + m_imagePath + u"\"";
    if (!arguments.IsEmpty())
        parameters = arguments + u" " + parameters;
    const int result = Launch(program, parameters);
    if (result <= 32)
        AfxMessageBox(CShellOpen::ResultText(result), MB_OK);
    return 1;
}

int CGraphRunEx::OnDoubleClick(CPoint, UINT)
{
    return RunProgram();
}

// Compares the image file's present state with m_snapshot and reports a difference. The new state
// is not stored here, so a changed file is reported at each tick until m_snapshot is renewed.
void CGraphRunEx::OnTimerTick()
{
    if (m_imagePath.IsEmpty())
        return;
    const Snapshot now = StatusOf(m_imagePath);
    if (now == m_snapshot)
        return;
    // A file that is gone is told once, not every second, until it is back.
    if (!now.valid) {
        if (m_missingNotified)
            return;
        m_missingNotified = true;
    } else {
        m_missingNotified = false;
    }
    // Emptied before the request, so that whatever the request sets off already finds no path
    // marked as loaded.
    m_loadedPath.Empty();
    SendFileChanged();
}

void CGraphRunEx::SendFileChanged()
{
    if (m_master)
        m_master->SendNodeRequest(this, kTorvaneRequestFileChanged);
}

int CGraphRunEx::OnParamChanged(int index)
{
    switch (index) {
    case kProgramParam:
        // The program enters the recent list once it may run (RunProgram).
        RunProgram();
        return 1;
    case kRecentParam: {
        const int picked = ListIndex(*this, kRecentParam);
        if (picked < 0 || picked >= static_cast<int>(m_recent.size()))
            return 0;
        // A copy, not a reference, because the erase below shifts or destroys the element. Picking
        // 2 from A, B, C leaves C, A, B, and the selector then goes back to 0, where C now stands.
        const CString path = m_recent[static_cast<size_t>(picked)];
        GetParams().SetText(kProgramParam, path);
        m_recent.erase(m_recent.begin() + picked);
        m_recent.insert(m_recent.begin(), path);
        UpdateRecentList();
        SaveRecentPrograms();
        SetParamValue(kRecentParam, 0);
        return 0;
    }
    case kImageParam: {
        const CString chosen = GetParamText(kImageParam);
        if (chosen == m_imagePath)
            return 0;
        // Done while m_imagePath still holds the old path; the next lines overwrite it.
        DeleteTempFile(m_imagePath);
        m_loadedPath.Empty();
        m_imagePath = chosen;
        DetectFormat();
        SendFileChanged();
        return 1;
    }
    case kFormatParam: return ChangeFormat();
    default: return 0;
    }
}

// Moves the image to a temporary file of the chosen format. A refused question puts the selector
// back to m_format, so that panel and file agree again.
int CGraphRunEx::ChangeFormat()
{
    if (m_imagePath.IsEmpty()) {
        PrepareTempFile(CString());
        return 1;
    }
    const int format = ParamItem(*this, kFormatParam, kJpeg);
    const bool temporary = IsTempFile(GetParamText(kImageParam));
    // A permanent file goes on even when the format is unchanged, since choosing one also means
    // switching to a temporary copy.
    if (format == m_format && temporary)
        return 0;
    if (!temporary) {
        if (AfxMessageBox(u"Copy to Temporary\nYou are about to copy the current permanent image file to a "
                          u"temporary file and then start using the temporary file instead.\nIs this what you want?",
                          MB_YESNO) != IDYES) {
            SetParamValue(kFormatParam, m_format);
            DetectFormat();
            return 1;
        }
    } else if ((m_format == kTiff || m_format == kPng) && (format == kBmp || format == kJpeg)) {
        if (AfxMessageBox(u"Removing Alpha Channel\nChanging to 24-bit file from 32-bit file will remove the Alpha "
                          u"Channel from the temporary image.\n\nContinue?",
                          MB_YESNO) != IDYES) {
            SetParamValue(kFormatParam, m_format);
            return 1;
        }
    }
    // The old path is kept aside as the source for PrepareTempFile, which starts with m_imagePath
    // empty. If it settles on the same path again, the old file is the one now in use and must not
    // be deleted.
    const CString old = m_imagePath;
    m_imagePath.Empty();
    PrepareTempFile(old);
    if (old != m_imagePath)
        DeleteTempFile(old);
    return 1;
}

int CGraphRunEx::OnButton(int index, int)
{
    switch (index) {
    case kRunButton: return RunProgram();
    case kResetButton:
        if (AfxMessageBox(u"Temporary File Reset\nThis will switch to a temporary file and reset it.\n(This is done "
                          u"usually when you change Main Image)\n\nContinue?",
                          MB_YESNO) != IDYES)
            return 0;
        // Unlike in ChangeFormat, the old path is not passed on as a source, so the new temporary
        // file does not start from the old one.
        m_imagePath.Empty();
        PrepareTempFile(CString());
        return 1;
    case kSaveButton: SaveTempFileAs(); return 1;
    default: return 1;
    }
}

// Copies the image file to a place the user picks and, once that has worked, makes the node use
// the copy from then on.
void CGraphRunEx::SaveTempFileAs()
{
    const CString source = GetParamText(kImageParam);
    if (source.IsEmpty() || source == u"<image file>")
        return;
    // The format number is the index into this table, so its rows must stay in the order of the
    // format selector's items.
    static const struct {
        const char16_t* filter;
        const char16_t* extension;
    } kChoices[] = {{u"Bitmap File *.bmp|*.bmp||", u"*.bmp"},
                    {u"Tiff file|*.tiff||", u"*.tiff"},
                    {u"PNG file|*.png||", u"*.png"},
                    {u"Jpg file|*.jpg||", u"*.jpg"}};
    const auto& choice = kChoices[ParamItem(*this, kFormatParam, kJpeg)];
    CFileDialog dialog(FALSE, choice.extension, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, choice.filter);
    dialog.m_ofn.lpstrTitle = u"Save temporaty image as";
    if (dialog.DoModal() != IDOK)
        return;
    const CString target = dialog.GetPathName();
    std::error_code error;
    // A plain byte copy without conversion, which is why the dialog offers just the current
    // format. The error_code overload reports a failure without throwing, and the node then keeps
    // its old file.
    std::filesystem::copy_file(std::filesystem::u8path(source.ToUtf8()), std::filesystem::u8path(target.ToUtf8()),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        AfxMessageBox(CString::FromUtf8(error.message()), MB_OK);
        return;
    }
    GetParams().SetText(kImageParam, target);
    m_imagePath = target;
    GetParams().SetText(kSaveButton, u"Save Copy As...");
    m_loadedPath.Empty();
}

} // namespace torvane
