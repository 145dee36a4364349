// The project file ".pnv": header, preview, canvas, textures, objects,
// groups, then numbered sections, each behind an int32 marker, so that a file
// written before a section existed ends early and leaves that section's
// members as a new document has them. A marker of -1 ends the file; -2 after
// the groups introduces the tail of the oldest files.
//
// Every count is checked against the bytes that remain before anything is
// made; a damaged file raises the archive exception and adds no object.

#include "document/VistrelDoc.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/GroupRecords.h"
#include "document/ProgramStateServices.h"
#include "library/TextureBank.h"
#include "objects/ObjectServices.h"
#include "objects/RecordCount.h"
#include "objects/TextureServices.h"
#include "platform/framework/Archive.h"
#include "platform/framework/MessageBox.h"
#include "raster/ImageStoreServices.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kEndOfFile = -1;
constexpr int kLegacyTail = -2;
constexpr int kStyleBlockMarker = 255;

// The least an object can take in the file: its id text (one byte when
// empty) and the name text and five int32 that open every object record.
constexpr ULONGLONG kMinObjectEntryBytes = 1 + 1 + 5 * 4;
// A record of the oldest files' list: four int32, two texts, two int32.
constexpr ULONGLONG kMinLegacyRecordBytes = 4 * 4 + 2 + 2 * 4;
constexpr ULONGLONG kMinTextBytes = 1;

// Positions far past any canvas behave alike; held to this range, the sums
// the renderer makes of them cannot overflow.
constexpr int kFarCoordinate = 1 << 24;

// What the person is told when a project cannot be opened: which file, and
// what is wrong with it.
CString DescribeProjectOpenFailure(const CString& path, LPCTSTR what)
{
    CString text;
    if (path.IsEmpty()) {
        text = what;
        text.SetAt(0, char16_t(std::towupper(wint_t(text[0]))));
    } else {
        text.Format(u"Cannot open the project \"%s\": %s", path.GetString(), what);
    }
    return text;
}

// True when the file starts as a project does: its header text, in the
// archive's one-byte or UTF-16 form, within the first bytes.
bool StartsAsAProject(const CString& path)
{
    char head[40] = {};
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    in.read(head, sizeof head);
    const std::string bytes(head, size_t(in.gcount()));
    static const char kWide[] = "V\0U\0R\0E\0V\0O\0Z";
    return bytes.find("VUREVOZ") != std::string::npos ||
           bytes.find(std::string(kWide, sizeof kWide - 1)) != std::string::npos;
}

int FarCoordinate(int value)
{
    return std::clamp(value, -kFarCoordinate, kFarCoordinate);
}

template <class T>
void Field(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

template <class Array>
void IntList(CArchive& ar, Array& values)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(values.GetSize());
        for (INT_PTR i = 0; i < values.GetSize(); ++i) ar << static_cast<int>(values[i]);
        return;
    }
    values.RemoveAll();
    const int count = ReadBoundedCount(ar, 4);
    for (int i = 0; i < count; ++i) {
        int v = 0;
        ar >> v;
        values.Add(static_cast<DWORD>(v));
    }
}

void TextList(CArchive& ar, CStringArray& texts)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(texts.GetSize());
        for (INT_PTR i = 0; i < texts.GetSize(); ++i) ar << texts[i];
        return;
    }
    texts.RemoveAll();
    const int count = ReadBoundedCount(ar, kMinTextBytes);
    for (int i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        texts.Add(text);
    }
}

void StoreFlags(CArchive& ar, int bit0, int bit1) { ar << ((bit0 ? 1 : 0) | (bit1 ? 2 : 0)); }

void LoadFlags(CArchive& ar, int& bit0, int& bit1)
{
    int flags = 0;
    ar >> flags;
    bit0 = flags & 1;
    bit1 = (flags >> 1) & 1;
}

// The record list of the oldest files: nothing of it is kept.
void SkipLegacyRecords(CArchive& ar)
{
    const int records = ReadBoundedCount(ar, kMinLegacyRecordBytes);
    for (int i = 0; i < records; ++i) {
        int numbers[6] = {};
        CString texts[2];
        ar >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3] >> texts[0] >> texts[1] >> numbers[4] >> numbers[5];
    }
}

// An object entry: the id text, then the object record.
std::unique_ptr<CDrawObject> LoadObjectEntry(CArchive& ar)
{
    auto object = std::make_unique<CDrawObject>();
    ar >> object->ObjectId;
    object->SerializeObject(ar, 0);
    return object;
}

} // namespace

// The progress window and the bitmap compression switch end with the load,
// also when the archive raised its error.
class CProjectLoadScope {
public:
    ~CProjectLoadScope()
    {
        if (m_progress) GetDocumentServices().shell->EndProgress();
        SetImageStoreCompression(false);
    }
    void BeginProgress(int count)
    {
        GetDocumentServices().shell->BeginProgress(0, count);
        m_progress = true;
    }
    void EndProgress()
    {
        if (m_progress) GetDocumentServices().shell->EndProgress();
        m_progress = false;
    }

private:
    bool m_progress = false;
};

void CVistrelDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreProject(ar);
    else
        LoadProject(ar);
}

BOOL CVistrelDoc::SaveProjectFile(LPCTSTR path)
{
    SetImageStoreCompression(true);
    return CDocument::OnSaveDocument(path);
}

void CVistrelDoc::ReportSaveLoadException(LPCTSTR path, CException* e, BOOL saving, UINT defaultPrompt)
{
    if (saving) {
        CDocument::ReportSaveLoadException(path, e, saving, defaultPrompt);
        return;
    }
    if (m_refusalShown) {
        m_refusalShown = false;
        return;
    }
    const CString file(path ? path : u"");
    struct stat status {};
    const char16_t* what = u"the file is damaged or cut short.";
    if (file.IsEmpty() || stat(file.ToUtf8().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        what = u"the file is missing.";
    else if (status.st_size == 0)
        what = u"the file is empty.";
    else if (dynamic_cast<CFileException*>(e))
        what = u"the file cannot be read.";
    else if (dynamic_cast<CMemoryException*>(e))
        what = u"the project is too large to open.";
    else if (!StartsAsAProject(file))
        what = u"this is not a valid project file.";
    AfxMessageBox(DescribeProjectOpenFailure(file, what), MB_OK | MB_ICONERROR);
}

// ---------------------------------------------------------------- writing

void CVistrelDoc::StoreProject(CArchive& ar)
{
    for (const auto& object : Objects) object->StoreCurrentSubpicture();
    // Bitmaps larger than their box are stored at the box's size.
    for (const auto& object : Objects) object->RescaleBitmap(0);

    IProgramStateServices& app = *GetDocumentServices().programState;
    ar << app.ProjectHeader();
    const int previewFlag = app.ProjectCarriesPreview() ? 1 : 0;
    ar << previewFlag;
    if (previewFlag) {
        if (!PreviewCache) {
            PreviewCache = std::make_unique<BYTE[]>(kPreviewBytes);
            MakePreview(PreviewCache.get());
        }
        ar.Write(PreviewCache.get(), kPreviewBytes);
        PreviewCache.reset();
    }

    ar << static_cast<int>(CanvasSize.cx) << static_cast<int>(CanvasSize.cy);
    ar << static_cast<int>(CanvasColor) << SaveTexturesInProject;
    if (SaveTexturesInProject) app.TextureBank().Serialize(ar);

    ar << static_cast<int>(Objects.size());
    for (const auto& object : Objects) {
        ar << object->ObjectId;
        object->SerializeObject(ar, 0);
    }
    ar << static_cast<int>(FixedFrame.left) << static_cast<int>(FixedFrame.top)
       << static_cast<int>(FixedFrame.right) << static_cast<int>(FixedFrame.bottom);
    StoreFlags(ar, FixedFrameOn, StaticCanvasSize);
    WriteGroupRecords(ar, Groups);

    ar << 0;
    SerializeBlueprintAndExport(ar);
    ar << 0;
    SerializeNotes(ar);
    ar << 0;
    SerializeRenderSettings(ar);
    ar << 0 << 0;  // the oldest files' record list, always empty now
    ar << 0 << ExtraInt1 << ExtraInt2;
    ar << 0;
    SerializeDefaultStyle(ar);
    ar << DefaultStyleTail;
    ar << 0;
    SerializeAnimation(ar);
    ar << kEndOfFile;

    UpdateAllViews(nullptr);
}

// ---------------------------------------------------------------- sections, both ways

void CVistrelDoc::SerializeBlueprintAndExport(CArchive& ar)
{
    Blueprint.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int>(BlueprintShown ? 1 : 0);
        ar << static_cast<int>(BlueprintOffset.x) << static_cast<int>(BlueprintOffset.y);
        StoreFlags(ar, SnapToGuidelines, LockGuidelines);
    } else {
        int shown = 0;
        ar >> shown;
        BlueprintShown = shown ? 1 : 0;
        int x = 0, y = 0;
        ar >> x >> y;
        BlueprintOffset = CPoint(FarCoordinate(x), FarCoordinate(y));
        LoadFlags(ar, SnapToGuidelines, LockGuidelines);
    }
    IntList(ar, VerticalGuides);
    IntList(ar, HorizontalGuides);
    Field(ar, ExportPath);
    Field(ar, ExportType);
    Field(ar, ExportColorR);
    Field(ar, ExportColorG);
    Field(ar, ExportColorB);
    for (int* value : {&ExportQuality, &ExportSharpen, &ExportGreyscale, &ExportProgressive, &ExportColors,
                       &ExportDither, &ExportNumColors, &GridSize})
        Field(ar, *value);
}

void CVistrelDoc::SerializeNotes(CArchive& ar)
{
    for (CString& note : Notes) Field(ar, note);
    for (int* value : {&ShowNotesOnLoad, &ExportResizeOn, &ExportResizeWidth, &ExportResizeHeight,
                       &ExportResizeKeepAspect})
        Field(ar, *value);
}

void CVistrelDoc::SerializeRenderSettings(CArchive& ar)
{
    for (int* value : {&RenderValue1, &RenderValue2, &RenderValue3}) Field(ar, *value);
    TextList(ar, RenderList1);
    TextList(ar, RenderList2);
}

void CVistrelDoc::SerializeAnimation(CArchive& ar)
{
    Timeline.Serialize(ar);
    Field(ar, MegaRender);
    Scenes.Serialize(ar);
}

void CVistrelDoc::SerializeDefaultStyle(CArchive& ar)
{
    CDefaultPaintStyle& s = DefaultPaintStyle;
    Field(ar, s.DefaultStyleLead);
    Field(ar, s.DefaultPaintMode);
    Field(ar, s.DefaultBrushName);
    Field(ar, s.DefaultPaperName);
    for (float* value : {&s.DefaultPaintFloat1, &s.DefaultPaintFloat2, &s.DefaultPaintFloat3}) Field(ar, *value);
    for (int* value : {&s.DefaultPaintInt1, &s.DefaultPaintInt2, &s.DefaultPaintInt3, &s.DefaultPaintInt4,
                       &s.DefaultPaintInt5, &s.DefaultPaintPair1[0]})
        Field(ar, *value);
    // Blocks of older files end before the fill-colour switch: it follows from the pen colour.
    if (ar.IsLoading()) {
        const int pen = s.DefaultPaintPair1[0];
        s.DefaultPaintPair1[1] = pen == -2 ? 2 : pen == -1 ? 1 : 0;
    }
    for (int* value : {&s.DefaultPaintPair2[0], &s.DefaultPaintPair2[1], &s.DefaultPaintInt6, &s.DefaultPaintInt7,
                       &s.DefaultPaintInt8, &s.DefaultPaintInt9, &s.DefaultPaintInt10, &s.DefaultPaintInt11,
                       &s.DefaultPaintInt12})
        Field(ar, *value);
    if (ar.IsStoring()) {
        ar << kStyleBlockMarker << s.DefaultPaintPair1[1] << kEndOfFile;
        return;
    }
    int marker = 0;
    ar >> marker;
    if (marker == kEndOfFile) return;
    int end = 0;
    ar >> s.DefaultPaintPair1[1] >> end;
}

// ---------------------------------------------------------------- reading

void CVistrelDoc::LoadProject(CArchive& ar)
{
    CProjectLoadScope scope;
    IDocumentShellServices& shell = *GetDocumentServices().shell;
    ITextureServices& textures = *GetObjectServices().textures;
    m_refusalShown = false;
    DeleteUndoSnapshots();
    textures.MissingTextures().RemoveAll();
    textures.MissingTransparencyTextures().RemoveAll();

    CString header;
    ar >> header;
    // A project inside another file (an e-JPG) has no name of its own to give.
    const CString file = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
    if (header.Left(7) != CString(u"VUREVOZ")) {
        AfxMessageBox(DescribeProjectOpenFailure(file, u"this is not a valid project file."), MB_OK);
        m_refusalShown = true;
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    const char16_t generation = header.GetLength() > 7 ? header[7] : u'\0';
    if (generation == u'5') {
        int previewFlag = 0;
        ar >> previewFlag;
        // The stored preview is only for file browsers; the document makes its own.
        if (previewFlag) {
            std::vector<BYTE> preview(kPreviewBytes);
            ar.ReadExact(preview.data(), preview.size());
        }
    } else if (generation != u'W' && generation != u'3' && generation != u'4') {
        AfxMessageBox(DescribeProjectOpenFailure(file, u"it was probably made by a newer version of the program."),
                      MB_OK);
        m_refusalShown = true;
        AfxThrowArchiveException(CArchiveException::badClass);
    }

    int width = 0, height = 0, colour = 0;
    ar >> width >> height >> colour >> SaveTexturesInProject;
    CanvasSize = CSize(width, height);
    CanvasColor = static_cast<COLORREF>(colour);
    if (SaveTexturesInProject) {
        shell.SetStatusText(u"Reading textures...");
        GetDocumentServices().programState->TextureBank().Serialize(ar);
    }

    if (!Objects.empty()) AfxMessageBox(u"Document is Not Empty", MB_OK);
    const int count = ReadBoundedCount(ar, kMinObjectEntryBytes);
    shell.SetStatusText(u"Rendering documents, please wait...");
    scope.BeginProgress(count);
    std::vector<std::unique_ptr<CDrawObject>> loaded;
    loaded.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        CString text;
        text.Format(u"Rendering object %d of %d", i, count);
        shell.SetStatusText(text);
        shell.SetProgressPos(i - 1);
        loaded.push_back(LoadObjectEntry(ar));
    }
    // Appended only once all were read; a damage found later takes them out again.
    const size_t objectsBefore = Objects.size();
    for (auto& object : loaded) {
        if (static_cast<unsigned>(object->TimelineTrackId) > static_cast<unsigned>(MaxTrackId))
            MaxTrackId = object->TimelineTrackId;
        Objects.push_back(std::move(object));
    }

    try {
        LoadAfterObjects(ar, scope);
    } catch (CException*) {
        Objects.resize(objectsBefore);
        throw;
    }
}

void CVistrelDoc::LoadAfterObjects(CArchive& ar, CProjectLoadScope& scope)
{
    IDocumentShellServices& shell = *GetDocumentServices().shell;
    int edges[4] = {};
    ar >> edges[0] >> edges[1] >> edges[2] >> edges[3];
    FixedFrame = CRect(FarCoordinate(edges[0]), FarCoordinate(edges[1]), FarCoordinate(edges[2]),
                       FarCoordinate(edges[3]));
    LoadFlags(ar, FixedFrameOn, StaticCanvasSize);

    Groups = ReadGroupRecords(ar);
    const size_t groupCount = Groups.size();
    if (groupCount > 0) RefreshGroups();

    int marker = 0;
    ar >> marker;
    if (marker == kLegacyTail) {
        LoadLegacyTail(ar);
    } else if (marker != kEndOfFile) {
        LoadSections(ar);
    }

    if (Notes[2].Find(u"PWD:") >= 0 && !shell.CheckProjectPassword(*this, Notes[2])) {
        AfxMessageBox(u"Password didn't match", MB_OK);
        scope.EndProgress();
        SetImageStoreCompression(false);
        DeleteContents();
        PasswordRejected = 1;
        return;
    }
    if (groupCount > 0) RefreshGroups();
    if (Timeline.GetTrackCount() >= 1 && StaticCanvasSize) {
        AnimationMode = 1;
        shell.ShowTimelinePane();
    }
    SaveUndoState(UNDO_DRAWING_AND_TIMELINE);
    shell.SetStatusText(u"Finished...");
    scope.EndProgress();
    AnnounceButtonsAndLocks();
}

// Sections 1 to 7 and the end; any marker of -1 ends the file early.
void CVistrelDoc::LoadSections(CArchive& ar)
{
    SerializeBlueprintAndExport(ar);
    int marker = 0;
    ar >> marker;
    if (marker == kEndOfFile) return;
    SerializeNotes(ar);
    ar >> marker;
    RenderList1.RemoveAll();
    RenderList2.RemoveAll();
    if (marker == kEndOfFile) return;
    SerializeRenderSettings(ar);
    ar >> marker;
    if (marker == kEndOfFile) return;
    SkipLegacyRecords(ar);
    ar >> marker;
    if (marker == kEndOfFile) return;
    ar >> ExtraInt1 >> ExtraInt2;
    ar >> marker;
    if (marker == kEndOfFile) return;
    SerializeDefaultStyle(ar);
    ar >> DefaultStyleTail;
    ar >> marker;
    if (marker == kEndOfFile) return;
    SerializeAnimation(ar);
    int end = 0;
    ar >> end;
}

void CVistrelDoc::LoadLegacyTail(CArchive& ar)
{
    int ignored[3] = {};
    ar >> ignored[0] >> ignored[1] >> ignored[2];
    const int lists = ReadBoundedCount(ar, 4);
    for (int i = 0; i < lists; ++i) {
        const int count = ReadBoundedCount(ar, kMinObjectEntryBytes);
        for (int j = 0; j < count; ++j) LoadObjectEntry(ar);
    }
    int end = 0;
    ar >> end;
}

void CVistrelDoc::AnnounceButtonsAndLocks()
{
    int buttons = 0;
    for (const auto& object : Objects) {
        if (object->State1On || object->State2On) ++buttons;
        if (object->Unselectable) Timeline.SetLockedOnCanvas(object->TimelineTrackId, 1);
    }
    if (buttons > 0) GetDocumentServices().shell->ShowButtonObjectPane();
}
