// The document's life cycle, its queries, the upkeep of groups and tracks,
// and the drawing-order moves.

#include "document/VistrelDoc.h"

#include "document/DocumentApplicationServices.h"
#include "document/DocumentRegistry.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "platform/framework/Random.h"
#include "platform/framework/Time.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>

// Works on Objects, the owning list whose index is the drawing order, so queries are plain walks
// over it and a restack only rearranges its unique pointers. Raw pointers handed out by FindObject
// therefore survive a reorder but dangle once DeleteAllObjects has run. The destructor and
// ClearDrawing share the same three delete helpers, and the four order commands all end in
// MoveObjects. Objects refer to timeline tracks by number, with 0 standing for no track.
IMPLEMENT_DYNCREATE(CVistrelDoc, CDocument)

CVistrelDoc::CVistrelDoc()
{
    // Object ids draw from the run-time generator: every document starts it afresh.
    VsSrand(GetTickCount());
    ReadSettings();
    m_registryId = CDocumentRegistry::Register(this);
}

CVistrelDoc::~CVistrelDoc()
{
    // The registry entry goes first, so the id no longer leads to a document whose contents are
    // being destroyed.
    CDocumentRegistry::Unregister(m_registryId);
    DeleteAllObjects();
    DeleteAllGroups();
    DeleteUndoSnapshots();
}

// ---------------------------------------------------------------- queries

CSize CVistrelDoc::GetCanvasSize() const
{
    return CanvasOverride ? CanvasOverrideSize : CanvasSize;
}

CDrawObject* CVistrelDoc::FindObject(const CString& id) const
{
    for (const auto& object : Objects) {
        if (object->ObjectId == id) return object.get();
    }
    return nullptr;
}

bool CVistrelDoc::HasPackageObjects() const
{
    return std::any_of(Objects.begin(), Objects.end(), [](const auto& object) { return object->IsPackage(); });
}

int CVistrelDoc::GetTextureCount() const { return GetDocumentServices().application->TextureCount(); }

void CVistrelDoc::MarkObjectsAbove(const CDrawObject* object)
{
    // The flag is raised only after the match has been stored, so the object itself stays visible:
    // with A, B, C and B given, the values are 0, 0, 1. A pointer that is not in the list, null
    // included, shows everything.
    int hidden = 0;
    for (const auto& each : Objects) {
        each->Hidden = hidden;
        if (each.get() == object) hidden = 1;
    }
}

int CVistrelDoc::IndexOf(const CDrawObject* object) const
{
    for (size_t i = 0; i < Objects.size(); ++i) {
        if (Objects[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------- upkeep

void CVistrelDoc::RefreshGroups() { RecomputeGroups(GroupMembers::Refresh); }

void CVistrelDoc::PruneAnimationTracks()
{
    if (Timeline.GetTrackCount() == 0) return;
    CAnimIdList ids;
    for (const auto& object : Objects) {
        if (object->TimelineTrackId != 0) ids.Add(object->TimelineTrackId);
    }
    // Tracks that no object refers to go; if no object has a track, the id list is empty.
    Timeline.RemoveTracksNotIn(ids);
}

void CVistrelDoc::ClearTrackId(int trackId)
{
    if (Timeline.GetTrackCount() == 0) return;
    for (const auto& object : Objects) {
        if (object->TimelineTrackId == trackId) object->TimelineTrackId = 0;
    }
}

void CVistrelDoc::ClearDrawing()
{
    GetDocumentServices().shell->AttachOptionsPane(*this);
    DeleteAllObjects();
    DeleteAllGroups();
    DeleteUndoSnapshots();
    // The next save would otherwise write the preview of the drawing just cleared.
    PreviewCache.reset();
    UpdateAllViews(nullptr);
}

void CVistrelDoc::DeleteAllObjects() { Objects.clear(); }

void CVistrelDoc::DeleteAllGroups() { Groups.clear(); }

void CVistrelDoc::DeleteUndoSnapshots()
{
    UndoList.clear();
    RedoList.clear();
}

// ---------------------------------------------------------------- drawing order

// The objects go to the front or the back in their drawing order, as one undo step.
void CVistrelDoc::MoveObjects(const std::vector<CDrawObject*>& objects, bool toFront)
{
    const auto chosen = [&objects](const std::unique_ptr<CDrawObject>& object) {
        return std::find(objects.begin(), objects.end(), object.get()) != objects.end();
    };
    // Pointers outside the drawing are ignored; if none match, no undo step is recorded.
    if (std::none_of(Objects.begin(), Objects.end(), chosen)) return;
    std::vector<std::unique_ptr<CDrawObject>> moving, staying;
    for (auto& object : Objects) (chosen(object) ? moving : staying).push_back(std::move(object));
    Objects.clear();
    // Both parts keep their relative order: for A, B, C, D with D and B chosen, the front gives A,
    // C, B, D and the back B, D, A, C.
    auto& first = toFront ? staying : moving;
    auto& second = toFront ? moving : staying;
    for (auto* part : {&first, &second})
        for (auto& object : *part) Objects.push_back(std::move(object));
    SaveUndoState(UNDO_DRAWING);
    // A Push-Back object shows what lies below it, which the new order may have changed.
    RerenderPushBackObjects();
}

void CVistrelDoc::SendObjectToBack(CDrawObject* object) { MoveObjects({object}, false); }

void CVistrelDoc::BringObjectToFront(CDrawObject* object) { MoveObjects({object}, true); }

void CVistrelDoc::SendObjectsToBack(const std::vector<CDrawObject*>& objects)
{
    CWaitCursor wait;
    MoveObjects(objects, false);
}

void CVistrelDoc::BringObjectsToFront(const std::vector<CDrawObject*>& objects)
{
    CWaitCursor wait;
    MoveObjects(objects, true);
}
