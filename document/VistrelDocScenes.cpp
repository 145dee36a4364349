// Scenes: each scene of the animation keeps a serialised copy of the
// document's drawing, groups, timeline and default style in the scene list;
// switching scenes loads that copy. The scene being left is stored by the
// caller first.

#include "document/VistrelDoc.h"

#include "document/GroupRecords.h"
#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "raster/ImageStoreServices.h"

namespace {

constexpr UINT kSceneGrowBytes = 1024;
// Objects of a scene are finished as they load: size from the box, normal look shown.
constexpr int kRecordFinished = 0;

} // namespace

void CVistrelDoc::SerializeSceneState(CArchive& ar)
{
    if (ar.IsStoring()) {
        Timeline.Serialize(ar);
        ar << static_cast<int>(Objects.size());
        for (const auto& object : Objects) {
            ar << object->ObjectId;
            object->SerializeObject(ar, kRecordFinished);
        }
        WriteGroupRecords(ar, Groups);
        SerializeDefaultStyle(ar);
        return;
    }

    // Read into new lists and put in place only when all was read: a damaged
    // state raises the archive exception and leaves the document as it was.
    CMemFile timelineBackup(kSceneGrowBytes);
    {
        CArchive backup(&timelineBackup, CArchive::store);
        Timeline.Serialize(backup);
    }
    const CDefaultPaintStyle styleBackup = DefaultPaintStyle;
    std::vector<std::unique_ptr<CDrawObject>> objects;
    std::vector<std::unique_ptr<CGroup>> groups;
    int maxTrackId = 0;
    try {
        Timeline.Serialize(ar);
        objects = ReadObjectEntries(ar, kRecordFinished);
        groups = ReadGroupRecords(ar);
        SerializeDefaultStyle(ar);
    } catch (...) {
        timelineBackup.SeekToBegin();
        CArchive restore(&timelineBackup, CArchive::load);
        Timeline.Serialize(restore);
        DefaultPaintStyle = styleBackup;
        throw;
    }

    for (const auto& object : objects) {
        if (static_cast<unsigned>(object->TimelineTrackId) > static_cast<unsigned>(maxTrackId))
            maxTrackId = object->TimelineTrackId;
    }
    MaxTrackId = maxTrackId;
    Objects.swap(objects);
    Groups.swap(groups);
    if (!Groups.empty()) RefreshGroups();
    for (const auto& object : Objects) {
        if (object->Unselectable) Timeline.SetLockedOnCanvas(object->TimelineTrackId, 1);
    }
}

void CVistrelDoc::StoreScene(int n)
{
    CMemFile file(kSceneGrowBytes);
    {
        // Images inside a scene are stored compressed.
        CCompressedImages compressed;
        CArchive ar(&file, CArchive::store);
        SerializeSceneState(ar);
        ar.Close();
    }
    Scenes.StoreScene(n, file.GetBufferPtr(), static_cast<int>(file.GetLength()), Timeline.GetLastFrame());
}

void CVistrelDoc::SwitchToScene(int n)
{
    // The newest snapshot's memory takes the scene's first snapshot: memory
    // already in place, where a new buffer would first touch every page.
    std::unique_ptr<CMemFile> dropped = UndoList.empty() ? nullptr : std::move(UndoList.front());
    DeleteUndoSnapshots();
    if (!Scenes.IsValidScene(n)) return;
    int size = 0;
    const BYTE* data = Scenes.GetSceneData(n, size);
    if (data && size > 0) {
        // Read in place: the scene list keeps the bytes for as long as this runs.
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        try {
            CArchive ar(&file, CArchive::load);
            SerializeSceneState(ar);
        } catch (CException* e) {
            e->Delete();
            AfxMessageBox(u"Read Error", MB_OK);
            return;
        }
        SnapshotMemory = std::move(dropped);
        SaveUndoState(UNDO_DRAWING_AND_TIMELINE);
        SnapshotMemory.reset();
        Scenes.currentScene = n;
        return;
    }
    MaxTrackId = 0;
    DeleteAllObjects();
    DeleteAllGroups();
    Timeline.RemoveAll();
    DefaultPaintStyle.DefaultPaintMode = 0;
    Scenes.currentScene = n;
}

int CVistrelDoc::DeleteSceneAsk(int n)
{
    if (!Scenes.IsValidScene(n)) return 0;
    const CString question = CString(u"Delete '") + Scenes.GetSceneName(n) + CString(u"' ?");
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
    DeleteUndoSnapshots();
    Scenes.RemoveScene(n);
    if (Scenes.IsValidScene(n))
        SwitchToScene(n);
    else if (Scenes.IsValidScene(n - 1))
        SwitchToScene(n - 1);
    else
        SwitchToScene(0);
    return 1;
}

int CVistrelDoc::ReverseSceneKeyframes(int n)
{
    SwitchToScene(n);
    Timeline.ReverseAllKeyframes();
    StoreCurrentScene();
    UpdateAllViews(nullptr);
    return 1;
}
