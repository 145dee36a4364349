// CVistrelDoc: the document's side of the framework's file life cycle — a
// new document's content, opening by extension (project, e-JPG, plain image,
// metafile), Save and Save As, emptying and closing.

#include "document/VistrelDoc.h"

#include "document/DocumentExportServices.h"
#include "document/DocumentRegistry.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ProgramStateServices.h"
#include "exchange/ExportDlg.h"
#include "exchange/VectorImport.h"
#include "library/TextureBank.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinApp.h"
#include "raster/DIBSection.h"
#include "raster/ImageStoreLoad.h"
#include "raster/ImageStoreServices.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString LowerTail(const CString& path)
{
    CString tail = path.Right(4);
    tail.MakeLower();
    return tail;
}

// Pictures Open makes a picture document of, as Import reads them (JPEG
// first goes through the e-JPG reader).
bool OpensAsPicture(const CString& path)
{
    const int slash = VsLastSeparator(path);
    const int dot = path.ReverseFind(u'.');
    if (dot <= slash) return false;
    CString extension = path.Mid(dot);
    extension.MakeLower();
    for (const char16_t* picture : {u".bmp", u".png", u".gif", u".tif", u".tiff", u".pcx", u".tga", u".psd"})
        if (extension == picture) return true;
    return false;
}

// The safe save writes a new file beside the old one and renames it: a
// project can be saved in place only when both the file and its folder take
// writes.
bool ProjectTakesWrites(const CString& path)
{
    if (path.IsEmpty()) return false;
    const std::string file = path.ToUtf8();
    const size_t slash = file.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash ? slash : 1);
    // The mode bits count too: access() grants root everything.
    auto writable = [](const std::string& entry) {
        struct stat status{};
        return stat(entry.c_str(), &status) == 0 && (status.st_mode & 0222) != 0 && access(entry.c_str(), W_OK) == 0;
    };
    return writable(file) && writable(folder);
}

// The name cut at its last "." (unless the name starts there) with the extension.
CString WithExtension(const CString& path, LPCTSTR extension)
{
    const int slash = VsLastSeparator(path);
    const int dot = path.ReverseFind(u'.');
    CString name = dot > slash + 1 ? path.Left(dot) : path;
    return name + extension;
}

// The file type's extension can make another name of the one the dialog
// asked about: an existing file of that name is replaced only when the
// person says so.
bool MayReplace(const CString& written, const CString& chosen)
{
    if (written == chosen || ::access(written.ToUtf8().c_str(), F_OK) != 0) return true;
    CString question;
    question.Format(u"%s already exists.\nDo you want to replace it?", VsNameOf(written).GetString());
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MarkTexturesOf(const CVistrelDoc& document, CTextureBank& bank)
{
    for (const auto& object : document.Objects)
        bank.MarkUsed(object->sTextureName, object->TranspType, object->NPRPen, object->NPRPaper);
}

// What a file opened to: the one state undo starts from, nothing to undo and
// the document unmodified until the first edit.
void TakeOpenedSnapshot(CVistrelDoc& document, int kind)
{
    document.DeleteUndoSnapshots();
    document.SaveUndoState(kind);
    document.SetModifiedFlag(FALSE);
}

} // namespace

// The bank belongs to the application: textures that another open document
// draws with stay, whatever happens to this one.
void CVistrelDoc::PurgeTextures(bool keepOwn)
{
    CTextureBank& bank = GetDocumentServices().programState->TextureBank();
    bank.ClearUsedFlags();
    if (keepOwn) MarkTexturesOf(*this, bank);
    CDocumentRegistry::ForEach([&](CVistrelDoc* other) {
        if (other != this) MarkTexturesOf(*other, bank);
    });
    bank.DeleteUnmarked();
}

void CVistrelDoc::PruneUnusedTextures() { PurgeTextures(true); }

void CVistrelDoc::BringCanvasIntoRange()
{
    auto clamp = [](LONG& side) {
        if (side < 1) side = 400;
        else if (side > kMaxCanvasSide) side = kMaxCanvasSide;
    };
    clamp(CanvasSize.cx);
    clamp(CanvasSize.cy);
}

void CVistrelDoc::DeleteContents()
{
    GetDocumentServices().shell->DetachPanes(*this);
    PurgeTextures(false);
    DeleteAllObjects();
    DeleteAllGroups();
    UpdateAllViews(nullptr);
}

BOOL CVistrelDoc::OnNewDocument()
{
    DocumentHandOver next = GetDocumentServices().programState->NextDocument();
    const bool handOver = next.packageParentView && next.packageObject;
    if (handOver) EditMode = 1;
    if (!CDocument::OnNewDocument()) return FALSE;
    SetCanvasDefaults();
    DocumentOrigin = 3;
    if (next.callerWindow) {
        CallerWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(next.callerWindow));
        PackageId = next.packageId;
        next.callerWindow = 0;
        DocumentOrigin = 2;
    }
    if (!next.firstPicture.IsEmpty()) {
        CDIBSection& waiting = next.firstPicture;
        CanvasSize = CSize(waiting.GetWidth(), waiting.GetHeight());
        CDrawObject* object = InsertNewObject();
        object->SetBitmap(waiting.GetBits(), waiting.GetWidth(), waiting.GetHeight(), 0);
        object->ConvertToBitmapObject(CPoint(0, 0));
        waiting.MakeEmpty();
        DocumentOrigin = 2;
    }
    if (handOver) {
        auto* parent = dynamic_cast<CVistrelDoc*>(next.packageParentView->GetDocument());
        ParentDocumentId = parent ? parent->GetRegistryId() : 0;
        ParentObjectId = next.packageObject->ObjectId;
        LoadPackage();
        next.packageParentView = nullptr;
        next.packageObject = nullptr;
        EditMode = 1;
        GetDocumentServices().shell->EditModeChanged(*this);
        DocumentOrigin = 1;
        UpdateAllViews(nullptr);
    }
    SaveUndoState(UNDO_DRAWING_AND_TIMELINE);
    return TRUE;
}

BOOL CVistrelDoc::OnOpenDocument(LPCTSTR path)
{
    const CString name(path ? path : u"");
    if (!EditMode) ToggleEditMode();
    const CString tail = LowerTail(name);
    if (tail == u".jpg" || tail == u"jpeg") {
        if (!CDocument::OnNewDocument()) return FALSE;
        SetCanvasDefaults();
        SaveUndoState(UNDO_DRAWING);
        CExportDlg reader;
        reader.Document = this;
        if (reader.ReadEJpg(name)) {
            BringCanvasIntoRange();
            TakeOpenedSnapshot(*this, CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
            UpdateAllViews(nullptr, 100);
            return TRUE;
        }
        return OpenImageAsObject(name);
    }
    if (OpensAsPicture(name)) return OpenImageAsObject(name);
    if (tail == u".wmf") {
        if (!CDocument::OnNewDocument()) return FALSE;
        return OpenWmf(name);
    }

    PasswordRejected = 0;
    const BOOL opened = CDocument::OnOpenDocument(path);
    // Whatever the file held, the canvas a view and a later save meet is in range.
    BringCanvasIntoRange();
    if (!opened || PasswordRejected) return FALSE;
    DocumentHandOver next = GetDocumentServices().programState->NextDocument();
    if (next.callerWindow) {
        CallerWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(next.callerWindow));
        PackageId = next.packageId;
        next.callerWindow = 0;
        DocumentOrigin = 2;
        // The caller hands its package over as a temporary file of its own;
        // no other file the user opens is ever deleted.
        if (name == CallerTempProject()) ::unlink(name.ToUtf8().c_str());
    }
    TakeOpenedSnapshot(*this, CVistrelDoc::UNDO_DRAWING_AND_TIMELINE);
    UpdateAllViews(nullptr, 100);
    return TRUE;
}

CString CVistrelDoc::CallerTempProject() const
{
    CString name;
    name.Format(u"TEMP%d.pnv", PackageId);
    return VsJoinPath(VsTempFolder(), name);
}

BOOL CVistrelDoc::OpenImageAsObject(const CString& path)
{
    CanvasColor = 0xFFFFFF;
    CDrawObject* object = InsertNewObject();
    // The loader the view's import uses: a picture with alpha keeps it.
    const UINT result = LoadImageFileIntoStore(path, object->Bitmap);
    if (result != IS_ERR_OK || object->Bitmap.IsEmpty()) {
        RemoveObject(object);
        AfxMessageBox(DescribeImageLoadFailure(path, result), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    object->BitmapWidth = object->Bitmap.GetWidth();
    object->BitmapHeight = object->Bitmap.GetHeight();
    object->ConvertToBitmapObject(CPoint(0, 0));
    CanvasSize = CSize(object->BitmapWidth, object->BitmapHeight);
    BringCanvasIntoRange();
    object->OriginalFile = path;
    TakeOpenedSnapshot(*this, CVistrelDoc::UNDO_DRAWING);
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CVistrelDoc::OpenWmf(const CString& path)
{
    CanvasSize.cx = 400;
    CanvasColor = 0xFFFFFF;
    CVectorImport importer;
    if (!importer.ImportWmf(path, this, int(CanvasSize.cx), AfxGetMainWnd())) {
        BringCanvasIntoRange();
        AfxMessageBox(u"The file could not be read.", MB_OK);
        return FALSE;
    }
    TakeOpenedSnapshot(*this, CVistrelDoc::UNDO_DRAWING);
    CanvasSize.cy = std::abs(importer.GetScaledHeight());
    BringCanvasIntoRange();
    UpdateAllViews(nullptr, 100);
    return TRUE;
}

void CVistrelDoc::OnFileSave()
{
    SetImageStoreCompression(true);
    DoFileSave();
}

void CVistrelDoc::OnFileSaveAs()
{
    SetImageStoreCompression(true);
    if (!EditMode) ToggleEditMode();
    DoSave(nullptr, TRUE);
}

BOOL CVistrelDoc::DoFileSave()
{
    if (!EditMode) ToggleEditMode();
    if (PackageEditing) {
        UpdateParentPackage();
        return TRUE;
    }
    if (CallerWindow) {
        UpdateCallerPackage();
        return TRUE;
    }
    if (Notes[2].Left(5) == u"LOCK:" &&
        AfxMessageBox(u"This file is set as locked, so you probably don't want to overwrite it.\n"
                      u"Overwrite the file?",
                      MB_YESNOCANCEL) != IDYES)
        return FALSE;
    // An imported image or metafile is never overwritten as a project.
    if (!m_strPathName.IsEmpty() && LowerTail(m_strPathName) != u".pnv") m_strPathName.Empty();
    if (ProjectTakesWrites(m_strPathName)) return DoSave(m_strPathName, TRUE);
    return DoSave(nullptr, TRUE);
}

BOOL CVistrelDoc::DoSave(LPCTSTR path, BOOL replace)
{
    SetImageStoreCompression(true);
    CString name(path ? path : u"");
    const bool asked = name.IsEmpty();
    if (asked) {
        CProfile& profile = AfxGetAppProfile();
        // A folder kept under SaveAs comes first; the choice is stored as the exports' folder.
        CRememberedFolder remembered(profile, u"Export", u"Path");
        CString start = profile.GetProfileString(u"Export", u"SaveAs", u"");
        if (start.IsEmpty()) start = remembered.Folder();
        CFileDialog dialog(FALSE, u"pnv", u"*.pnv", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           u"Project Files (*.pnv)|*.pnv|JPG File (*.jpg)|*.jpg|PNG File (*.png)|*.png|"
                           u"Windows BMP (*.bmp)|*.bmp||",
                           AfxGetMainWnd());
        dialog.m_ofn.lpstrTitle = u"Save file as";
        if (remembered.Ask(dialog, start) != IDOK) return FALSE;
        name = dialog.GetPathName();
        static const LPCTSTR kImageExtensions[] = {u".jpg", u".png", u".bmp"};
        const DWORD filter = dialog.m_ofn.nFilterIndex;
        if (filter >= 2 && filter <= 4) {
            // The drawing as a picture: the document keeps its path and modified state.
            const CString picture = WithExtension(name, kImageExtensions[filter - 2]);
            if (!MayReplace(picture, name)) return FALSE;
            try {
                SaveDrawingAsImage(picture, int(filter) - 1);
            } catch (CMemoryException* e) {
                e->Delete();
                AfxMessageBox(u"Not enough memory to render the drawing.", MB_OK);
                return FALSE;
            }
            return TRUE;
        }
        const CString chosen = name;
        name = WithExtension(name, u".pnv");
        if (!MayReplace(name, chosen)) return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(name)) {
        // The safe save leaves nothing of a failed write behind, and an
        // existing file of that name stays whole.
        return FALSE;
    }
    if (replace) SetPathName(name);
    return TRUE;
}

BOOL CVistrelDoc::OnSaveDocument(LPCTSTR path)
{
    PruneUnusedTextures();
    return SaveProjectFile(path);
}

void CVistrelDoc::SaveInPlace()
{
    if (m_strPathName.IsEmpty() || LowerTail(m_strPathName) != u".pnv" || !ProjectTakesWrites(m_strPathName)) return;
    DoSave(m_strPathName, TRUE);
}

BOOL CVistrelDoc::SaveModified()
{
    // An empty drawing that no file holds has nothing to keep; a file's
    // drawing emptied since is a change the file does not have.
    if (Objects.empty() && m_strPathName.IsEmpty()) return TRUE;
    return CDocument::SaveModified();
}

BOOL CVistrelDoc::CanCloseFrame(CFrameWnd* frame) { return CDocument::CanCloseFrame(frame); }

void CVistrelDoc::OnCloseDocument()
{
    WriteCaptureSettings();
    IDocumentShellServices& shell = *GetDocumentServices().shell;
    if (AnimationMode) GetDocumentServices().exports->StopPlayback(*this);
    shell.DetachPanes(*this);
    CDocument::OnCloseDocument();
}
