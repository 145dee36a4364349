/*
 * Keeps the scenes as an ordered list of separately owned records and reads or writes the whole
 * list through an archive. Because each record has its own allocation, inserting or moving scenes
 * leaves a record pointer from AddScene usable until that scene is removed. The constructor and
 * RemoveScene make sure a scene remains, while RemoveAllScenes leaves the list empty so that
 * loading can refill it. Adding, moving and removing scenes do not touch currentScene, which is an
 * index and not tied to a record.
 */
#include "animation/SceneList.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <climits>

CSceneList::CSceneList() { AddScene(); }

CSceneRecord* CSceneList::AddScene()
{
    auto scene = std::make_unique<CSceneRecord>();
    // The number comes from the count before the append, so a third scene becomes "Scene 3". Names
    // can repeat after a removal and must not serve as keys.
    scene->name.Format(_T("Scene %d"), GetCount() + 1);
    scenes.push_back(std::move(scene));
    return scenes.back().get();
}

void CSceneList::StoreScene(int index, const BYTE* data, int size, int frameCount)
{
    CSceneRecord* scene = IsValidScene(index) ? scenes[static_cast<size_t>(index)].get() : AddScene();
    // Built apart first: the caller may hand in this scene's own bytes.
    std::vector<BYTE> copy;
    // Null data or a size of 0 or less leaves the copy empty, so the swap below then clears the
    // scene's old block.
    if (data != nullptr && size > 0) copy.assign(data, data + size);
    scene->data.swap(copy);
    scene->frameCount = frameCount;
}

const BYTE* CSceneList::GetSceneData(int index, int& size) const
{
    size = 0;
    if (!IsValidScene(index)) return nullptr;
    const CSceneRecord& scene = *scenes[static_cast<size_t>(index)];
    if (scene.data.empty()) return nullptr;
    size = scene.GetSize();
    // The pointer refers to the record's own buffer and ends with the next StoreScene on, or
    // removal of, that scene.
    return scene.data.data();
}

CString CSceneList::GetSceneName(int index) const
{
    return IsValidScene(index) ? scenes[static_cast<size_t>(index)]->name : CString();
}

void CSceneList::SetSceneName(int index, const CString& name)
{
    if (IsValidScene(index)) scenes[static_cast<size_t>(index)]->name = name;
}

int CSceneList::GetFrameCount(int index) const
{
    return IsValidScene(index) ? scenes[static_cast<size_t>(index)]->frameCount : 0;
}

int CSceneList::GetTotalFrames() const
{
    // Summed in 64 bits, since several large int counts together can pass INT_MAX.
    long long total = 0;
    for (const auto& scene : scenes) total += scene->frameCount;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

int CSceneList::GetRenderedFrames(int index) const
{
    if (!IsValidScene(index)) return 0;
    // The stored count is the last frame's number, so 30 means frames 0 to 30, which is 31.
    // Widening comes before the + 1 because INT_MAX would overflow, and the lower bound gives 1
    // even for a negative count.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(GetFrameCount(index)) + 1, 1, INT_MAX));
}

int CSceneList::GetTotalRenderedFrames() const
{
    long long total = 0;
    for (int i = 0; i < GetCount(); ++i) total += GetRenderedFrames(i);
    return static_cast<int>(std::min<long long>(total, INT_MAX));
}

BOOL CSceneList::IsValidScene(int index) const
{
    return index >= 0 && index < GetCount() && scenes[static_cast<size_t>(index)] != nullptr;
}

void CSceneList::RemoveScene(int index)
{
    if (!IsValidScene(index)) return;
    scenes.erase(scenes.begin() + index);
    if (scenes.empty()) AddScene();
}

int CSceneList::DuplicateScene(int index)
{
    if (!IsValidScene(index)) return -1;
    auto copy = std::make_unique<CSceneRecord>();
    CopyScene(*copy, *scenes[static_cast<size_t>(index)]);
    copy->name += _T(" (copy)");
    // For the last scene index + 1 is the end position, which insert accepts.
    scenes.insert(scenes.begin() + index + 1, std::move(copy));
    return index + 1;
}

int CSceneList::MoveScene(int from, int to)
{
    const int countBefore = GetCount();
    if (from < 0 || from >= countBefore) return -1;
    if (from == to) return to;

    // The record itself changes place without being copied. This leaves a null slot behind, which
    // the erase removes at once.
    std::unique_ptr<CSceneRecord> scene = std::move(scenes[static_cast<size_t>(from)]);
    scenes.erase(scenes.begin() + from);

    int insertAt;
    // With A B C D, moving B from 1 to 3 leaves A C D and inserts at 2, giving A C B D: B stands
    // in front of D, as asked.
    if (from < to) {
        // "to" counts the scene itself, which is no longer in front of it.
        insertAt = std::max(to - 1, 0);
    } else if (to < 0) {
        insertAt = countBefore;  // appended below
    } else {
        insertAt = to;
    }
    // The list is one shorter by now, so countBefore - 1 is its end and still a valid place to
    // insert. Larger positions are appended instead.
    if (insertAt < countBefore) {
        scenes.insert(scenes.begin() + insertAt, std::move(scene));
        return insertAt;
    }
    scenes.push_back(std::move(scene));
    return GetCount() - 1;
}

void CSceneList::CopyScene(CSceneRecord& target, const CSceneRecord& source)
{
    if (&target == &source) return;
    target.data = source.data;
    target.name = source.name;
    target.frameCount = source.frameCount;
}

void CSceneList::RemoveAllScenes() { scenes.clear(); }

void CSceneList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << currentScene << GetCount();
        for (const auto& scene : scenes) SerializeScene(ar, *scene);
        ar << kEndMarker;
        return;
    }

    ar >> currentScene;
    // The old scenes go before the new count is read, so an exception during loading leaves just
    // the records read up to then. A count of 0 leaves no scene at all.
    RemoveAllScenes();
    int count = 0;
    ar >> count;
    // A damaged count must not drive the reader past what the bytes can hold.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), kMinSceneRecordBytes);
    for (int i = 0; i < count; ++i) {
        auto scene = std::make_unique<CSceneRecord>();
        SerializeScene(ar, *scene);
        scenes.push_back(std::move(scene));
    }
    int endMarker = 0;
    // Reading the marker moves the archive past it, so that data after the list starts at the
    // right byte.
    ar >> endMarker;
}

void CSceneList::SerializeScene(CArchive& ar, CSceneRecord& scene)
{
    if (ar.IsStoring()) {
        // The field order must match the reading branch below, and the size has to precede the
        // bytes it measures.
        ar << scene.name << scene.frameCount << scene.GetSize();
        if (!scene.data.empty()) ar.Write(scene.data.data(), static_cast<UINT>(scene.data.size()));
        ar << kEndMarker;
        return;
    }

    int size = 0;
    ar >> scene.name >> scene.frameCount >> size;
    scene.data.clear();
    if (size > 0) {
        // The size comes from the file: it must fit the bytes that remain
        // before anything is allocated.
        ar.CheckCount(static_cast<ULONGLONG>(size), 1);
        scene.data.resize(static_cast<size_t>(size));
        ar.ReadExact(scene.data.data(), scene.data.size());
    }
    int endMarker = 0;
    ar >> endMarker;
}
