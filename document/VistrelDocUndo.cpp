// Undo and redo keep whole-state snapshots, not a log of edits: after every
// change the drawing (its objects and groups), the timeline or both go into
// a memory file; undo restores the previous file. Restoring keeps the
// rendered images of objects that did not change, so stepping back through a
// large drawing renders only what differs.

#include "document/VistrelDoc.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/GroupRecords.h"
#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"
#include "raster/ImageStoreServices.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr UINT kSnapshotGrowBytes = 1024;
constexpr int kSnapshotBufferBytes = 4096;
constexpr int kEndOfDrawing = -1;
// The least an object entry takes: its id text (one byte when empty) and the
// name text and five int32 that open every object record.
constexpr ULONGLONG kMinObjectEntryBytes = 1 + 1 + 5 * 4;
constexpr int kRecordAsStored = 1;
// From this many objects on, restoring shows its progress.
constexpr int kProgressFromObjects = 5;

// A file that keeps nothing, only how long it would be: the first pass of a
// snapshot, so that its memory file is sized once.
class LengthOnlyFile : public CFile {
public:
    void Write(const void*, UINT count) override
    {
        m_position += count;
        m_length = std::max(m_length, m_position);
    }
    UINT Read(void*, UINT) override { return 0; }
    ULONGLONG Seek(LONGLONG offset, UINT from) override
    {
        const ULONGLONG base = from == current ? m_position : from == end ? m_length : 0;
        m_position = ULONGLONG(LONGLONG(base) + offset);
        return m_position;
    }
    ULONGLONG GetLength() const override { return m_length; }
    ULONGLONG GetPosition() const override { return m_position; }
    void SetLength(ULONGLONG length) override { m_length = length; }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    bool IsOpen() const override { return true; }

private:
    ULONGLONG m_position = 0;
    ULONGLONG m_length = 0;
};

bool HasDrawing(int kind) { return kind == CVistrelDoc::UNDO_DRAWING || kind == CVistrelDoc::UNDO_DRAWING_AND_TIMELINE; }
bool HasTimeline(int kind)
{
    return kind == CVistrelDoc::UNDO_KEYFRAMES || kind == CVistrelDoc::UNDO_DRAWING_AND_TIMELINE;
}

using ObjectList = std::vector<std::unique_ptr<CDrawObject>>;

// The shell's progress window, shown while many objects are restored; it is
// also the progress target of each object's render.
class RestoreProgress : public CRenderProgress {
public:
    explicit RestoreProgress(int count) : m_shown(count >= kProgressFromObjects)
    {
        if (!m_shown) return;
        GetDocumentServices().shell->SetStatusText(u"Working...");
        GetDocumentServices().shell->BeginProgress(0, count);
    }
    ~RestoreProgress() override
    {
        if (m_shown) GetDocumentServices().shell->EndProgress();
    }
    RestoreProgress(const RestoreProgress&) = delete;
    RestoreProgress& operator=(const RestoreProgress&) = delete;

    void Advance(int position)
    {
        if (m_shown) GetDocumentServices().shell->SetProgressPos(position);
    }
    void SetProgressStep(int, LPCTSTR) override {}

private:
    bool m_shown;
};

bool SamePixels(const CDIBSection& a, const CDIBSection& b)
{
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty();
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetBits(), b.GetBits(), a.ByteCount()) == 0;
}

// The warp grids alike: the object's own comparison sees only a grid the
// other object has, so a warp undone would keep its warped picture.
bool SameWarp(const CDrawObject& a, const CDrawObject& b)
{
    if (!a.WarpGrid || !b.WarpGrid) return !a.WarpGrid == !b.WarpGrid;
    if (a.WarpGridCols != b.WarpGridCols || a.WarpGridRows != b.WarpGridRows) return false;
    const size_t floats = size_t(std::max(a.WarpGridCols, 0)) * size_t(std::max(a.WarpGridRows, 0)) * 2;
    return std::memcmp(a.WarpGrid.get(), b.WarpGrid.get(), floats * sizeof(float)) == 0;
}

// The object's own comparison counts any picture as a difference, which
// would render every bitmap object again; here the settings are compared
// with the pictures set aside, and the pictures byte for byte.
bool HasSameLook(CDrawObject& live, CDrawObject& fresh)
{
    if (!SamePixels(live.Bitmap, fresh.Bitmap) || !SamePixels(live.TranspMaskImage, fresh.TranspMaskImage) ||
        !SameWarp(live, fresh))
        return false;
    CDIBSection liveBitmap, liveMask, freshBitmap, freshMask;
    auto setAside = [&] {
        live.Bitmap.Swap(liveBitmap);
        live.TranspMaskImage.Swap(liveMask);
        fresh.Bitmap.Swap(freshBitmap);
        fresh.TranspMaskImage.Swap(freshMask);
    };
    setAside();
    const bool same = live.IsEqual(&fresh) == 0;
    setAside();  // swapping again puts every picture back
    return same;
}

} // namespace

std::vector<std::unique_ptr<CDrawObject>> CVistrelDoc::ReadObjectEntries(CArchive& ar, int keepState)
{
    const int count = ReadBoundedCount(ar, kMinObjectEntryBytes);
    ObjectList objects;
    objects.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto object = std::make_unique<CDrawObject>();
        CString id;
        ar >> id;
        object->SerializeObject(ar, keepState);
        object->ObjectId = id;
        objects.push_back(std::move(object));
    }
    return objects;
}

void CVistrelDoc::SaveUndoState(int kind)
{
    if (kind >= 0 && kind <= UNDO_DRAWING_AND_TIMELINE) SetModifiedFlag(TRUE);
    if (UndoLevels < 1 || kind == -1) return;
    std::unique_ptr<CMemFile> snapshot = std::move(SnapshotMemory);
    const ULONGLONG held = snapshot ? snapshot->GetLength() : 0;
    if (snapshot)
        snapshot->SetLength(0);
    else
        snapshot = std::make_unique<CMemFile>(kSnapshotGrowBytes);
    WriteSnapshot(*snapshot, kind);
    const ULONGLONG length = snapshot->GetLength();
    if (length < held / 2) {
        // Memory handed over for a much larger state is not kept for a small one.
        auto fitted = std::make_unique<CMemFile>(kSnapshotGrowBytes);
        fitted->Write(snapshot->GetBufferPtr(), UINT(length));
        snapshot = std::move(fitted);
    }
    PushUndoSnapshot(std::move(snapshot));
    ClearRedo();
}

void CVistrelDoc::WriteSnapshot(CMemFile& file, int kind)
{
    auto write = [&](CFile& target) {
        CArchive ar(&target, CArchive::store, kSnapshotBufferBytes);
        ar << kind;
        if (HasDrawing(kind)) SerializeDrawingSnapshot(ar);
        if (HasTimeline(kind)) Timeline.Serialize(ar);
        ar.Close();
    };
    // Measured first and sized once: a drawing with a large picture would
    // otherwise fault in the pages of a growing block. Compressed images are
    // not measured, which would compress each of them twice.
    if (!ImageStoreCompressesImages()) {
        LengthOnlyFile length;
        write(length);
        file.Reserve(length.GetLength());
    }
    file.SeekToBegin();
    write(file);
}

int CVistrelDoc::RestoreSnapshot(CMemFile& file)
{
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, kSnapshotBufferBytes);
    int kind = 0;
    ar >> kind;
    if (HasDrawing(kind)) SerializeDrawingSnapshot(ar);
    if (HasTimeline(kind)) Timeline.Serialize(ar);
    return kind;
}

void CVistrelDoc::PushUndoSnapshot(std::unique_ptr<CMemFile> snapshot)
{
    // The current state and at most UndoLevels steps back.
    while (!UndoList.empty() && UndoList.size() > size_t(std::max(UndoLevels, 0))) UndoList.pop_back();
    UndoList.insert(UndoList.begin(), std::move(snapshot));
}

int CVistrelDoc::Undo()
{
    if (UndoList.size() < 2) return -1;
    // Restored first: should it fail, both lists stay as they were.
    const int kind = RestoreSnapshot(*UndoList[1]);
    RedoList.insert(RedoList.begin(), std::move(UndoList.front()));
    UndoList.erase(UndoList.begin());
    // The state stepped to may differ from the file's: undoing past a save
    // leaves a drawing the file does not hold.
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr);
    return kind;
}

int CVistrelDoc::Redo()
{
    if (RedoList.empty()) return -1;
    const int kind = RestoreSnapshot(*RedoList.front());
    std::unique_ptr<CMemFile> taken = std::move(RedoList.front());
    RedoList.erase(RedoList.begin());
    PushUndoSnapshot(std::move(taken));
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr);
    return kind;
}

void CVistrelDoc::SerializeDrawingSnapshot(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(Objects.size());
        for (const auto& object : Objects) {
            ar << object->ObjectId;
            object->SerializeObject(ar, kRecordAsStored);
        }
        WriteGroupRecords(ar, Groups);
        ar << kEndOfDrawing;
        return;
    }

    // Everything is read before the drawing changes: a damaged snapshot
    // raises the archive exception and leaves the current objects alone.
    ObjectList restored = ReadObjectEntries(ar, kRecordAsStored);
    GroupList groups = ReadGroupRecords(ar);
    int end = 0;
    ar >> end;
    RestoreProgress progress(static_cast<int>(restored.size()));
    // The live objects are deleted below, so an unchanged object's images
    // move over rather than being copied; should a render fail, they move back.
    std::vector<std::pair<CDrawObject*, CDrawObject*>> handedOver;
    auto handBack = [&handedOver] {
        for (auto& [live, fresh] : handedOver) {
            live->RenderedImage.Swap(fresh->RenderedImage);
            live->DropImage.Swap(fresh->DropImage);
        }
    };
    try {
        for (size_t i = 0; i < restored.size(); ++i) {
            CDrawObject& fresh = *restored[i];
            CDrawObject* live = FindObject(fresh.ObjectId);
            const bool given = std::any_of(handedOver.begin(), handedOver.end(),
                                           [live](const auto& pair) { return pair.first == live; });
            if (live && !given && HasSameLook(*live, fresh)) {
                fresh.RenderedImage.Swap(live->RenderedImage);
                fresh.DropImage.Swap(live->DropImage);
                handedOver.emplace_back(live, &fresh);
            } else {
                fresh.Render(0, &progress);
            }
            progress.Advance(static_cast<int>(i));
        }
    } catch (...) {
        handBack();
        throw;
    }
    Objects.swap(restored);
    // A group made or broken since goes or comes back with its members.
    Groups.swap(groups);
    if (!Groups.empty()) RefreshGroups();
}
