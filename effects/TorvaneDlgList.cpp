// The effect-graph dialog's effect list: the files of the category with the
// thumbnails their heads carry, their labels, Import and Edit.

#include "effects/TorvaneDlg.h"

#include "animation/UserDiffData.h"
#include "effects/EditTorvaneDlg.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/Resources.h"

#include <cwctype>
#include <filesystem>

namespace {

// Builds the effect list from the files of the dialog's category and keeps it in step with
// importing and outside editing. FillEffectList reads each file's head for its thumbnail and adds
// one item per file, marking those that do not read. The reasons are kept in m_unreadable by path,
// so a mark survives the list being rebuilt. Import and Edit both end in RefillAndSelect, which
// rebuilds the list, selects the effect and loads it, and they start the preview timer only when
// that load succeeded.
constexpr int kNodfxMagic = 333888;

CString AfterLastSeparator(const CString& path) { return VsNameOf(path); }

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Goes through UTF-8 so that names outside the local code page reach the file system intact.
std::filesystem::path FsPath(const CString& path)
{
    return std::filesystem::u8path(path.ToUtf8());
}

} // namespace

// The head is read strictly in stored order: magic, thumbnail flag, the JPEG only when the flag is
// set, then the name. An empty return means success; otherwise image and name are both left empty.
CString CTorvaneDlg::ReadNodfxHeader(CFile& file, CISImageEx& image, CString& name)
{
    image.FreeImage();
    name.Empty();
    if (file.GetLength() == 0)
        return u"the file is empty";
    try {
        CArchive ar(&file, CArchive::load, 4096);
        int magic = 0;
        ar >> magic;
        if (magic != kNodfxMagic)
            return u"it is not an effect file";
        int hasThumbnail = 0;
        ar >> hasThumbnail;
        if (hasThumbnail)
            image.SerializeAsJpeg(ar);
        ar >> name;
        return CString();
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers and must be deleted by whoever catches them.
        // Both handlers fall through to the clean-up below.
        e->Delete();
    } catch (const std::exception&) {
    }
    // The thumbnail may already have been read when the name fails, so both are emptied again.
    image.FreeImage();
    name.Empty();
    return u"the file ends early";
}

CString CTorvaneDlg::ReadNodfxHeader(const CString& path, CISImageEx& image, CString& name)
{
    // Emptied here as well, because a failed open returns before the other overload gets to do it.
    image.FreeImage();
    name.Empty();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return u"the file cannot be opened";
    return ReadNodfxHeader(file, image, name);
}

// Turns a path into a label: "soft_glow.v2.nodfx" loses its last extension, then its underscores,
// and becomes "Soft Glow.v2". Letters after the first of each word keep their case.
CString CTorvaneDlg::MakeDisplayName(const CString& path)
{
    CString label = AfterLastSeparator(path);
    const int dot = label.ReverseFind(u'.');
    // A name whose only dot comes first, such as ".nodfx", is kept whole instead of becoming an
    // empty label.
    if (dot >= 1)
        label = label.Left(dot);
    label.Replace(u'_', u' ');
    for (int i = 0; i < label.GetLength(); ++i) {
        const char16_t c = label[i];
        if (!IsBlank(c) && (i == 0 || IsBlank(label[i - 1])))
            label.SetAt(i, static_cast<char16_t>(std::towupper(static_cast<wint_t>(c))));
    }
    return label;
}

CString CTorvaneDlg::FindEffectFile(const CString& name)
{
    return CUserDiffData(u"Vistrel5", m_category).FindFile(name);
}

bool CTorvaneDlg::AddEffectItem(const CString& path, const CISImageEx& placeholder)
{
    CISImageEx thumbnail;
    CString storedName;  // read, not shown: the label follows the file name
    CString reason = ReadNodfxHeader(path, thumbnail, storedName);
    // A head can read well while the effect itself failed to load. The reason remembered from that
    // failure then still marks the file; a fresh reason from the head takes precedence.
    const auto known = m_unreadable.find(path.Str());
    if (reason.IsEmpty() && known != m_unreadable.end())
        reason = known->second;
    CString label = MakeDisplayName(path);
    if (!reason.IsEmpty()) {
        m_unreadable[path.Str()] = reason;
        label += u" (unreadable)";
    }
    m_effects.AddItem(thumbnail.IsEmpty() ? &placeholder : &thumbnail, label, CString(), path, 0, 0, -1);
    return reason.IsEmpty();
}

// Rebuilds the list from scratch and leaves nothing selected, so callers that want a selection
// must restore it afterwards. The same goes for the search filter, which they apply again.
void CTorvaneDlg::FillEffectList()
{
    m_effects.RemoveAll();
    CUserDiffData store(u"Vistrel5", m_category);
    CStringArray files;
    store.ListItems(u"nodfx", files, CString(), TRUE, TRUE);

    // Must come before LoadBitmap, which looks the placeholder up by its number.
    RegisterTorvanePlaceholderBitmap();
    CISImageEx placeholder;
    HBITMAP bitmap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(IDB_PLACEHOLDER));
    if (bitmap)
        placeholder.FromHBITMAP(bitmap);
    const bool havePlaceholder = !placeholder.IsEmpty();
    if (bitmap)
        ::DeleteObject(bitmap);
    // Without a placeholder no item is added, since files lacking a thumbnail would have no
    // picture to show.
    if (havePlaceholder) {
        const CString userFolder = store.GetUserFolder();
        const CString factoryFolder = store.GetFactoryFolder();
        for (INT_PTR i = 0; i < files.GetSize(); ++i) {
            const CString& path = files[i];
            if (AddEffectItem(path, placeholder))
                continue;
            // A damaged user copy must not hide the factory effect it replaced.
            if (path.Left(userFolder.GetLength()) != userFolder)
                continue;
            // The name is matched without regard to case, as the user's copy may be spelt
            // differently from the factory file.
            const CString factory = VsFindFileNoCase(factoryFolder, AfterLastSeparator(path));
            if (!factory.IsEmpty() && factory != path)
                AddEffectItem(factory, placeholder);
        }
    }
    CString status;
    // The count is of list items, so unreadable files and factory namesakes added beside them are
    // included.
    status.Format(u"Loaded %d Torvane filters", m_effects.GetCount());
    SetDlgItemText(IDC_STATUS, status);
    m_effects.SetSelected(-1);
    m_effects.Invalidate();
}

CString CTorvaneDlg::UnreadableReason(int position) const
{
    const auto found = m_unreadable.find(m_effects.GetItemPath(position).Str());
    return found == m_unreadable.end() ? CString() : found->second;
}

void CTorvaneDlg::ShowUnreadable(const CString& path, const CString& reason)
{
    // A path already in the map was marked when the list was filled, so the rebuild is needed only
    // for a new failure.
    if (m_unreadable.find(path.Str()) == m_unreadable.end()) {
        // Found on loading: the list marks it now and offers its factory namesake.
        m_unreadable[path.Str()] = reason;
        // The reason has to be stored first: AddEffectItem looks it up to add the mark and report
        // the file as unreadable. The refill also drops the selection, which is set again by path
        // below.
        FillEffectList();
        m_effects.ApplySearchFilter();
        m_effects.SelectByPath(path);
        m_effects.Invalidate();
    }
    // The picture as it is, then the reason over it (showing a picture
    // clears the preview's texts).
    m_preview.SetProgress(-1);
    if (m_preview.m_clean.IsValid())
        m_preview.SetScaled(&m_preview.m_clean);
    CString message;
    message.Format(u"This effect file cannot be read: %s.", reason.GetString());
    m_preview.m_message = message;
    m_preview.m_caption.Empty();
    m_preview.Invalidate();
    CString status;
    status.Format(u"\u201C%s\u201D cannot be read", MakeDisplayName(path).GetString());
    // Written last because FillEffectList puts its own count into the same status field.
    SetDlgItemText(IDC_STATUS, status);
}

// TRUE only when the effect was found and loaded. With an empty name, or a file that is gone, the
// list is still refreshed but nothing is selected.
BOOL CTorvaneDlg::RefillAndSelect(const CString& name)
{
    FillEffectList();
    m_effects.ApplySearchFilter();
    m_effects.Invalidate();
    if (name.IsEmpty())
        return FALSE;
    const CString path = FindEffectFile(name);
    if (path.IsEmpty() || !std::filesystem::exists(FsPath(path)))
        return FALSE;
    m_effects.SelectByPath(path);
    return LoadEffect(path);
}

void CTorvaneDlg::OnImport()
{
    CFileDialog dialog(TRUE, u"*.nodfx", u"*.nodfx", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER,
                       u"Torvane effect|*.nodfx||", this);
    dialog.m_ofn.lpstrTitle = u"Load NODFX file";
    // Cancelling here leaves the store and the list untouched.
    if (CRememberedFolder(AfxGetAppProfile(), u"Import", u"Path").Ask(dialog) != IDOK) return;
    const CString chosen = dialog.GetPathName();
    const CString fileName = AfterLastSeparator(chosen);

    CUserDiffData store(u"Vistrel5", m_category);
    store.CreateUserFolder();
    const CString target = store.GetUserFilePath(fileName);
    if (target.IsEmpty())
        return;
    std::error_code error;
    // The error_code form reports a failed check as "does not exist" instead of throwing out of
    // the command handler.
    if (std::filesystem::exists(FsPath(target), error) &&
        AfxMessageBox(u"Effect with this name already exist.\nOverwrite?", MB_YESNO) != IDYES)
        return;
    // Without overwrite_existing the copy would fail on a file the user has just agreed to
    // replace.
    std::filesystem::copy_file(FsPath(chosen), FsPath(target), std::filesystem::copy_options::overwrite_existing,
                               error);
    if (RefillAndSelect(fileName))
        SetTimer(kPreviewTimer, 100, nullptr);
}

void CTorvaneDlg::OnEditEffect()
{
    // The selected item comes first; the effect loaded in the engine stands in when the selection
    // gives no path.
    CString name = m_effects.GetItemPath(m_effects.GetSelected());
    if (name.IsEmpty())
        name = m_engine.GetLoadedFileName();
    if (name.IsEmpty()) {
        AfxMessageBox(u"Select Effect\nNo effect was currently selected.\nPlease select any of the effects from the "
                      u"list of Torvane effects.",
                      MB_OK);
        return;
    }
    const CString path = CUserDiffData(u"Vistrel5", m_category).GetWritablePath(name);
    // The desktop's opener takes the path as one argument; no shell, no quotes.
    const int opened = CShellOpen::Open(path, CString(), CString());
    // These codes mean access was denied or the file type has no usable association. They end the
    // edit before the waiting dialog opens.
    if (opened == SE_ERR_ACCESSDENIED || opened == SE_ERR_ASSOCINCOMPLETE || opened == SE_ERR_NOASSOC) {
        AfxMessageBox(u"It looks like you don't have Torvane installed or activated.\nIf you just installed it, you "
                      u"need to run it at least once for the NODFX file association to initialize",
                      MB_OK);
        return;
    }
    // Holds this dialog while the effect is edited outside. Only IDOK rereads the list, which
    // picks up a changed thumbnail, and reloads the effect.
    CEditTorvaneDlg waiting(this);
    if (waiting.DoModal() != IDOK)
        return;
    if (RefillAndSelect(name)) {
        // RDW_UPDATENOW paints the preview at once instead of leaving it to a later paint message,
        // before the panel is updated and the timer set.
        m_preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        m_showProgress = 1;
        m_engine.UpdateMultiControl(1, nullptr);
        SetTimer(kPreviewTimer, 100, nullptr);
    }
}
