// The common dialogs over the toolkit's dialogs, each with a test hook.

#include "platform/windowing/FileDialog.h"

#include "platform/framework/Paths.h"
#include "platform/windowing/ControlCore.h"
#include "platform/windowing/GuardedHook.h"
#include "platform/windowing/WinApp.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <algorithm>

namespace {

VsGuardedHook<VsFileDialogHook>& FileHook()
{
    static VsGuardedHook<VsFileDialogHook> hook;
    return hook;
}

VsGuardedHook<VsColorDialogHook>& ColorHook()
{
    static VsGuardedHook<VsColorDialogHook> hook;
    return hook;
}

VsGuardedHook<VsFolderDialogHook>& FolderHook()
{
    static VsGuardedHook<VsFolderDialogHook> hook;
    return hook;
}

HWND OwnerOf(CWnd* parent)
{
    if (parent && parent->m_hWnd)
        return parent->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// "Text|*.txt;*.text|All|*.*||" as description and pattern pairs.
std::vector<std::pair<CString, CString>> ParseFilter(const std::u16string& filter)
{
    std::vector<CString> parts;
    CString current;
    for (char16_t c : filter) {
        if (c == u'|' || c == 0) {
            parts.push_back(current);
            current.Empty();
        } else {
            current += c;
        }
    }
    if (!current.IsEmpty())
        parts.push_back(current);
    std::vector<std::pair<CString, CString>> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty() && parts[i + 1].IsEmpty())
            break;
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

// Formats whose file descriptions ("JPG File", "PNG Files", "Windows BMP")
// read in the desktop's words.
const struct {
    const char16_t* format;
    const char16_t* kind;
} kFormatKinds[] = {
    {u"JPG", u"JPEG image"},    {u"JPEG", u"JPEG image"}, {u"PNG", u"PNG image"},         {u"BMP", u"BMP image"},
    {u"Bitmap", u"BMP image"},  {u"Windows BMP", u"BMP image"}, {u"GIF", u"GIF image"}, {u"TIFF", u"TIFF image"},
    {u"SVG", u"SVG image"},     {u"PDF", u"PDF document"}, {u"EMF", u"EMF metafile"},
};

// A default extension is a plain extension; texts like "*.png;*.jpg" add none.
bool PlainExtension(const CString& extension)
{
    return !extension.IsEmpty() && extension.FindOneOf(u"*?;|/\\ ") < 0;
}

CString WithDefaultExtension(const CString& path, const CString& extension)
{
    const int slash = VsLastSeparator(path);
    const int dot = path.ReverseFind(u'.');
    if (!PlainExtension(extension) || dot > slash)
        return path;
    CString ext(extension);
    ext.TrimLeft(u'.');
    return path + u"." + ext;
}

// A chosen path is a local one, where '\\' is an ordinary character of a
// name: only '/' separates its folders.
CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return slash > 0 ? path.Left(slash) : (slash == 0 ? CString(u"/") : CString());
}

CString NameOf(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    return path.Mid(slash + 1);
}

// Whether the platform theme shows its own file dialog (GTK's, the portal's,
// KDE's) in place of the toolkit's.
bool DesktopFileDialog()
{
    const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    return theme && theme->usePlatformNativeDialog(QPlatformTheme::FileDialog) &&
           !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
}

}  // namespace

CString VsCaseFreePatterns(const CString& patterns)
{
    CString free;
    bool inClass = false;
    for (int i = 0; i < patterns.GetLength(); ++i) {
        const char16_t c = patterns[i];
        if (c == u'[')
            inClass = true;
        else if (c == u']')
            inClass = false;
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter || inClass) {
            free += c;
            continue;
        }
        const auto lower = static_cast<char16_t>(c | 0x20);
        free += u'[';
        free += lower;
        free += static_cast<char16_t>(lower - 0x20);
        free += u']';
    }
    return free;
}

CString VsFileFilterShownName(const CString& description, const CString& patterns)
{
    CString name = description;
    name.Trim();
    // "JPG File (*.jpg)" names its patterns already; they follow once.
    const int open = name.ReverseFind(u'(');
    if (open > 0 && name.Right(1) == u")" && name.Mid(open).Find(u'*') >= 0) {
        name = name.Left(open);
        name.TrimRight();
    }
    for (const auto& k : kFormatKinds) {
        const CString format(k.format);
        const bool plural = name.CompareNoCase(format + u" Files") == 0;
        if (plural || name.CompareNoCase(format) == 0 || name.CompareNoCase(format + u" File") == 0) {
            name = CString(k.kind) + (plural ? u"s" : u"");
            break;
        }
    }
    CString shown = patterns;
    shown.Replace(u';', u' ');
    shown.Trim();
    return name.IsEmpty() ? shown : name + u" (" + shown + u")";
}

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
IMPLEMENT_DYNAMIC(CFolderPickerDialog, CDialog)

VsFileDialogHook VsSetFileDialogHook(VsFileDialogHook hook)
{
    return FileHook().Exchange(std::move(hook));
}

VsColorDialogHook VsSetColorDialogHook(VsColorDialogHook hook)
{
    return ColorHook().Exchange(std::move(hook));
}

VsFolderDialogHook VsSetFolderDialogHook(VsFolderDialogHook hook)
{
    return FolderHook().Exchange(std::move(hook));
}

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent, DWORD, BOOL)
    : m_bOpenFileDialog(openFileDialog)
{
    m_pParentWnd = parent;
    // The structure takes the filter as zero-terminated strings ending in an empty one.
    m_filter = filter ? std::u16string(filter) : std::u16string();
    std::replace(m_filter.begin(), m_filter.end(), u'|', u'\0');
    m_filter.append(2, u'\0');
    m_defaultExtension = defaultExtension ? std::u16string(defaultExtension) : std::u16string();
    if (fileName) {
        const CString name(fileName);
        std::copy(name.GetString(), name.GetString() + std::min(name.GetLength(), MAX_PATH), m_fileName);
    }
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.lpstrFilter = filter ? m_filter.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_fileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    VsFileDialogRequest request;
    request.open = m_bOpenFileDialog != FALSE;
    request.title = m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : CString();
    request.initialFolder = m_ofn.lpstrInitialDir ? CString(m_ofn.lpstrInitialDir) : CString();
    request.fileName = m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : CString();
    request.defaultExtension = m_ofn.lpstrDefExt ? CString(m_ofn.lpstrDefExt) : CString();
    if (m_ofn.lpstrFilter) {
        // The structure's filter is a list of zero-terminated strings ending in an empty one.
        std::u16string list;
        for (const char16_t* p = m_ofn.lpstrFilter; *p; p += std::char_traits<char16_t>::length(p) + 1) {
            list += p;
            list += u'|';
        }
        request.filters = ParseFilter(list);
    }
    request.filterIndex = m_ofn.nFilterIndex;
    request.flags = m_ofn.Flags;

    VsFileDialogAnswer answer;
    bool chosen = false;
    if (const VsFileDialogHook hook = FileHook().Get()) {
        chosen = hook(request, answer);
    } else if (!VsNobodyToAsk()) {
        VsEnsureToolkit();
        // The desktop's own dialog where its platform theme offers one (the
        // file chooser portal, GTK's, KDE's), Qt's dialog otherwise.
        QFileDialog dialog(nullptr, VsQ(request.title), VsQ(request.initialFolder));
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        if (request.open)
            dialog.setFileMode((request.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                      : (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                                                            : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OFN_OVERWRITEPROMPT));
        // The default extension goes on before the dialog asks whether to
        // replace a file, so that it asks about the file that is written.
        if (!request.open && PlainExtension(request.defaultExtension)) {
            CString extension(request.defaultExtension);
            extension.TrimLeft(u'.');
            dialog.setDefaultSuffix(VsQ(extension));
        }
        // Filters name extensions in capitals ("*.JPG") that files on this system mostly carry in small letters.
        dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
        // The detail list's size, type and date columns as wide as what they show ("22.5 KiB", not "22....KiB").
        if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
            for (int column = 1; column < 4; ++column)
                details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // GTK's dialog (and the portal's GNOME one) matches patterns in the
        // letters' case ("*.PNG" hides "shot.png") and shows only the names:
        // the desktop's dialogs get patterns that take either case.
        const bool desktop = DesktopFileDialog();
        QStringList names;
        for (const auto& f : request.filters)
            names << VsQ(VsFileFilterShownName(f.first, desktop ? VsCaseFreePatterns(f.second) : f.second));
        if (!names.isEmpty()) {
            dialog.setNameFilters(names);
            dialog.selectNameFilter(names.value(static_cast<int>(request.filterIndex) - 1, names.front()));
        }
        // A name with wildcards ("*.pnv") names a type, which the filters
        // show already: the name field starts empty rather than holding it.
        if (!request.fileName.IsEmpty() && request.fileName.FindOneOf(u"*?") < 0)
            dialog.selectFile(VsQ(request.fileName));
        if (VsRunToolkitDialog(dialog, OwnerOf(m_pParentWnd)) == QDialog::Accepted) {
            for (const QString& file : dialog.selectedFiles())
                answer.paths.push_back(VsC(file));
            answer.filterIndex = static_cast<DWORD>(names.indexOf(dialog.selectedNameFilter()) + 1);
            chosen = !answer.paths.empty();
        }
    }
    if (!chosen || answer.paths.empty())
        return IDCANCEL;

    m_paths.clear();
    for (const CString& path : answer.paths)
        m_paths.push_back(WithDefaultExtension(path, request.defaultExtension));
    if (answer.filterIndex)
        m_ofn.nFilterIndex = answer.filterIndex;

    // The caller's buffer gets the path, or with several files the folder and the names, each ending in zero.
    std::u16string out;
    if (m_paths.size() == 1) {
        out = m_paths.front().Str();
        out += u'\0';
    } else {
        out = FolderOf(m_paths.front()).Str();
        out += u'\0';
        for (const CString& path : m_paths) {
            out += NameOf(path).Str();
            out += u'\0';
        }
    }
    out += u'\0';
    if (m_ofn.lpstrFile && m_ofn.nMaxFile >= 2) {
        // A buffer too small for the answer keeps what fits and still ends in two zeros.
        const size_t room = std::min<size_t>(out.size(), m_ofn.nMaxFile);
        std::copy(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(room), m_ofn.lpstrFile);
        m_ofn.lpstrFile[room - 1] = 0;
        m_ofn.lpstrFile[room - 2] = 0;
    }
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return m_paths.empty() ? CString() : m_paths.front();
}

CString CFileDialog::GetFileName() const
{
    return NameOf(GetPathName());
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const
{
    return FolderOf(GetPathName());
}

POSITION CFileDialog::GetStartPosition() const
{
    // Positions count from 1 so that the first is not null.
    return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& position) const
{
    const auto index = reinterpret_cast<uintptr_t>(position);
    if (index == 0 || index > m_paths.size()) {
        position = nullptr;
        return CString();
    }
    position = index < m_paths.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return m_paths[index - 1];
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_cc.lStructSize = sizeof(CHOOSECOLOR);
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = flags | (initial ? CC_RGBINIT : 0);
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    return colors;
}

INT_PTR CColorDialog::DoModal()
{
    const COLORREF initial = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
    COLORREF chosen = initial;
    bool ok = false;
    if (const VsColorDialogHook hook = ColorHook().Get()) {
        ok = hook(initial, chosen);
    } else if (!VsNobodyToAsk()) {
        VsEnsureToolkit();
        QColorDialog dialog(QColor(GetRValue(initial), GetGValue(initial), GetBValue(initial)));
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        if (VsRunToolkitDialog(dialog, OwnerOf(m_pParentWnd)) == QDialog::Accepted) {
            const QColor c = dialog.selectedColor();
            chosen = RGB(c.red(), c.green(), c.blue());
            ok = true;
        }
    }
    if (!ok)
        return IDCANCEL;
    m_cc.rgbResult = chosen & 0xFFFFFF;
    return IDOK;
}

CFolderPickerDialog::CFolderPickerDialog(LPCTSTR folder, DWORD, CWnd* parent) : m_initial(folder ? folder : u"")
{
    m_pParentWnd = parent;
}

INT_PTR CFolderPickerDialog::DoModal()
{
    const VsFolderDialogRequest request{m_strTitle, m_initial, m_strRoot};
    CString folder;
    bool ok = false;
    if (const VsFolderDialogHook hook = FolderHook().Get()) {
        ok = hook(request, folder);
    } else if (!VsNobodyToAsk()) {
        VsEnsureToolkit();
        const CString start = m_initial.IsEmpty() ? m_strRoot : m_initial;
        QFileDialog dialog(nullptr, VsQ(m_strTitle.IsEmpty() ? CString(u"Open") : m_strTitle), VsQ(start));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (VsRunToolkitDialog(dialog, OwnerOf(m_pParentWnd)) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            folder = VsC(dialog.selectedFiles().front());
            ok = true;
        }
    }
    if (!ok || folder.IsEmpty())
        return IDCANCEL;
    m_path = folder;
    return IDOK;
}
