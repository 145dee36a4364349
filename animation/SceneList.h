#pragma once
// The document's animation scenes in playing order. The list keeps only each
// scene's name, length in frames and an opaque block that the document fills
// with its serialised drawing and animation when it leaves the scene.
//
// Record (no version):
//   int32 current scene, int32 scene count n, n scene records, int32 255;
// a scene record: string name, int32 frame count, int32 size s,
//   s data bytes (none when s ≤ 0), int32 255.
// End markers are read and not checked.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <memory>
#include <vector>

class CArchive;

struct CSceneRecord {
    std::vector<BYTE> data;  // empty: the scene holds no stored state
    CString name;
    int frameCount = 0;

    int GetSize() const { return static_cast<int>(data.size()); }
};

class CSceneList {
public:
    static constexpr int kEndMarker = 255;
    // The smallest scene record: a one-byte empty name and three int32.
    static constexpr int kMinSceneRecordBytes = 13;

    CSceneList();
    CSceneList(const CSceneList&) = delete;
    CSceneList& operator=(const CSceneList&) = delete;

    int GetCount() const { return static_cast<int>(scenes.size()); }
    // Appends an empty scene named "Scene <count + 1>".
    CSceneRecord* AddScene();
    // Copies the bytes into the scene at the index, or into a scene appended
    // when the index is out of range.
    void StoreScene(int index, const BYTE* data, int size, int frameCount);
    // The stored bytes, or nullptr with size 0.
    const BYTE* GetSceneData(int index, int& size) const;
    CString GetSceneName(int index) const;
    void SetSceneName(int index, const CString& name);
    // The stored count, which the document gives as the scene's last frame.
    int GetFrameCount(int index) const;
    int GetTotalFrames() const;
    // What an export renders and writes: a scene's frames 0 to its last one,
    // one frame for a scene that holds nothing; 0 for an invalid index.
    int GetRenderedFrames(int index) const;
    int GetTotalRenderedFrames() const;
    BOOL IsValidScene(int index) const;
    // Removing the last scene leaves a fresh "Scene 1".
    void RemoveScene(int index);
    // Inserts "<name> (copy)" right after the scene; its index, or -1.
    int DuplicateScene(int index);
    // Drops the scene in front of position "to" of the order before the move;
    // the scene's new index, or -1 for an invalid "from".
    int MoveScene(int from, int to);
    static void CopyScene(CSceneRecord& target, const CSceneRecord& source);
    // Empties the list; no scene is made.
    void RemoveAllScenes();
    void Serialize(CArchive& ar);

    int currentScene = 0;

private:
    static void SerializeScene(CArchive& ar, CSceneRecord& scene);

    std::vector<std::unique_ptr<CSceneRecord>> scenes;
};
