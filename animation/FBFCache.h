#pragma once
// CFBFCache: the application's frame files, each registered once and known by
// an id (1, 2, 3 … never reused). An entry keeps its file open for reading
// and one decoded picture, so an object that stays on a frame costs no
// decoding. Frame k of a frame file is record k; a record is an archive
// beginning with its kind: 0 JPEG, 1 PNG, 2 JPEG and a grey alpha JPEG,
// 3 a reference by id to another frame.

#include "animation/BlockStorage.h"
#include "platform/framework/String.h"
#include "raster/ISImageEx.h"

#include <memory>
#include <vector>

enum FrameRecordKind : UINT {
    FBF_KIND_JPEG = 0,
    FBF_KIND_PNG = 1,
    FBF_KIND_JPEG_ALPHA = 2,
    FBF_KIND_REFERENCE = 3,
};

class CFBFCacheEntry {
public:
    CFBFCacheEntry() = default;
    ~CFBFCacheEntry();
    CFBFCacheEntry(const CFBFCacheEntry&) = delete;
    CFBFCacheEntry& operator=(const CFBFCacheEntry&) = delete;

    // Opens the container and measures frame 1; the counts stay 0 when either fails.
    void Load();
    // Makes the picture that of record n; a record that cannot be read or decoded leaves it as it was.
    void DecodeFrame(int n);

    CString path;
    CString fileName;
    int id = 0;
    UINT fileSize = 0;
    int frameCount = 0;
    int width = 0;
    int height = 0;
    int frameRate = 0;
    CBlockStorage storage;
    CISImageEx picture;
    int lastDecoded = 0;

private:
    // Decodes the record in the container's buffer into image; false when it holds no picture.
    bool DecodeRecord(CISImageEx& image, UINT& kind, UINT& referencedId);
};

class CFBFCache {
public:
    CFBFCache() = default;
    ~CFBFCache();
    CFBFCache(const CFBFCache&) = delete;
    CFBFCache& operator=(const CFBFCache&) = delete;

    // The id of the file (an equal file already registered keeps its id), or 0
    // when it exists neither at path nor in the user's "FBFcache" folder.
    int AddFile(const CString& path);
    bool CloseFile(int id);
    bool GetInfo(int id, int& width, int& height, int& frameCount, int& frameRate) const;
    // Pixels of the picture for the animation frame (0-based), owned by the
    // cache until the next decode of this entry; null when there is none.
    const BYTE* GetFrame(int id, int frame, int& width, int& height, int& bytesPerPixel, bool loop, bool reverse);
    void RemoveAll();

    int GetCount() const { return int(m_entries.size()); }

private:
    CFBFCacheEntry* Find(int id) const;

    int m_counter = 0;
    std::vector<std::unique_ptr<CFBFCacheEntry>> m_entries;
};
