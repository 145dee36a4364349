/*
 * Registers frame files under ids and decodes their frames on request. AddFile finds or creates an
 * entry, whose Load opens the container and decodes record 1 for its measures; GetFrame then maps
 * a playback position to a record and has the entry decode it. Each entry holds a single picture,
 * which the next successful decode replaces, so a pointer from GetFrame is short-lived. No lock
 * guards the entries or their pictures.
 */
#include "animation/FBFCache.h"

#include "animation/LibraryFolders.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <vector>

namespace {

// Library kind of the user's "FBFcache" folder.
constexpr int kLibraryFBFcache = 9;
// The kind a record that breaks off is taken for: none, so that a cut reference is never followed.
constexpr UINT kDamagedRecord = 0xFFFFFFFFu;

// Accepts both separators, whichever comes last; with neither, both searches give -1 and the whole
// path is the name.
CString FileNamePart(const CString& path)
{
    const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return cut < 0 ? path : path.Mid(cut + 1);
}

// Normalising makes "a/../b.fbf" and "b.fbf" the same key for AddFile. If the path cannot be
// resolved it is returned unchanged.
CString AbsolutePath(const CString& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::u8path(path.ToUtf8()), error);
    return error ? path : CString::FromUtf8(full.lexically_normal().u8string());
}

} // namespace

// ---- entry ----

CFBFCacheEntry::~CFBFCacheEntry()
{
    storage.Close();
}

void CFBFCacheEntry::Load()
{
    // Cleared first because AddFile also calls this on an entry that was closed, and a failed
    // reopening must not leave old counts.
    frameCount = width = height = frameRate = 0;
    if (!storage.Open(path)) return;
    UINT rate = 0, storedCount = 0;
    storage.GetFrameInfo(rate, storedCount);
    frameRate = int(rate);
    if (storage.GetRecordCount() > 1) {
        DecodeFrame(1);
        if (!picture.IsEmpty()) {
            width = int(picture.width);
            height = int(picture.height);
            // Record 0 is not a frame, so 11 records make 10 frames, numbered 1 to 10.
            frameCount = storage.GetRecordCount() - 1;
        }
    }
}

bool CFBFCacheEntry::DecodeRecord(CISImageEx& image, UINT& kind, UINT& referencedId)
{
    CMemFile bytes(const_cast<BYTE*>(storage.GetRecordData()), storage.GetRecordSize());
    try {
        CArchive ar(&bytes, CArchive::load);
        ar >> kind;
        switch (kind) {
        case FBF_KIND_JPEG: image.SerializeAsJpeg(ar); break;
        case FBF_KIND_PNG: image.SerializeAsPng(ar); break;
        case FBF_KIND_JPEG_ALPHA: {
            image.SerializeAsJpeg(ar);
            CISImageEx alpha;
            alpha.SerializeAsGreyJpeg(ar);
            // Channel 3 is the alpha, which needs the 32-bit form first. If the alpha picture is
            // empty, the colour picture is still used without it.
            if (!image.IsEmpty() && image.ConvertTo32() == IS_ERR_OK && !alpha.IsEmpty()) image.SetChannel(alpha, 3);
            break;
        }
        case FBF_KIND_REFERENCE: ar >> referencedId; break;
        default: break; // unknown kinds show the picture before
        }
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers, and the handler has to release them.
        e->Delete();
        kind = kDamagedRecord;
    } catch (const std::bad_alloc&) {
        kind = kDamagedRecord;
    }
    return kind != kDamagedRecord && !image.IsEmpty();
}

void CFBFCacheEntry::DecodeFrame(int n)
{
    if (n == lastDecoded && !picture.IsEmpty()) return;
    if (storage.ReadRecord(n) <= 0) return;
    const int shown = lastDecoded;
    // Set before the outcome is known: a record that was read but gave no new picture is not tried
    // again while a picture is held. A failed ReadRecord above leaves the old number, so that one
    // is retried.
    lastDecoded = n;
    // References are followed without recursion. A chain that comes back to
    // a record it passed is a loop: it stops and changes nothing.
    std::vector<bool> passed;
    for (int target = n;;) {
        CISImageEx image;
        UINT kind = 0, referencedId = 0;
        const bool decoded = DecodeRecord(image, kind, referencedId);
        if (kind != FBF_KIND_REFERENCE) {
            if (decoded) picture.TakePixelsFrom(image);
            return;
        }
        // Allocated only at the first reference, so ordinary frames cost nothing here. If record 5
        // refers to 3 and 3 back to 5, the second arrival at 5 finds its mark and ends the walk.
        if (passed.empty()) passed.resize(size_t(storage.GetRecordCount()), false);
        passed[size_t(target)] = true;
        target = storage.FindRecordById(int(referencedId));
        if (target < 0 || passed[size_t(target)]) return;
        if (target == shown && !picture.IsEmpty()) return; // the picture is that record already
        // Refills the container's single buffer, which DecodeRecord reads on the next turn.
        if (storage.ReadRecord(target) <= 0) return;
    }
}

// ---- cache ----

CFBFCache::~CFBFCache()
{
    RemoveAll();
}

CFBFCacheEntry* CFBFCache::Find(int id) const
{
    for (const auto& entry : m_entries)
        if (entry->id == id) return entry.get();
    return nullptr;
}

int CFBFCache::AddFile(const CString& path)
{
    const CString name = FileNamePart(path);
    CString local = path;
    local.Replace(u'\\', u'/');
    if (!VsFileExists(local)) {
        // The fallback searches by bare file name, so a path from another folder structure can
        // still find its file.
        local = LibraryFilePath(kLibraryFBFcache, name, true);
        if (local.IsEmpty()) return 0;
    }
    CFileStatus status;
    if (!CFile::GetStatus(local, status)) return 0;
    const CString full = AbsolutePath(local);
    const UINT size = UINT(status.m_size);

    // The key is the full path and the size: another file of the same name
    // elsewhere is another animation.
    for (const auto& entry : m_entries) {
        if (entry->path == full && entry->fileSize == size) {
            // CloseFile keeps the entry, so a closed file is opened again here under its old id.
            if (!entry->storage.IsOpen()) entry->Load();
            return entry->id;
        }
    }
    auto entry = std::make_unique<CFBFCacheEntry>();
    entry->path = full;
    entry->fileName = FileNamePart(full);
    entry->fileSize = size;
    entry->id = ++m_counter;
    // The result is not checked: a file that cannot be opened or decoded is registered too, with a
    // frame count of 0.
    entry->Load();
    m_entries.push_back(std::move(entry));
    return m_counter;
}

bool CFBFCache::CloseFile(int id)
{
    CFBFCacheEntry* entry = Find(id);
    if (!entry) return false;
    entry->storage.Close();
    return true;
}

bool CFBFCache::GetInfo(int id, int& width, int& height, int& frameCount, int& frameRate) const
{
    const CFBFCacheEntry* entry = Find(id);
    if (!entry) return false;
    width = entry->width;
    height = entry->height;
    frameCount = entry->frameCount;
    frameRate = entry->frameRate;
    return true;
}

const BYTE* CFBFCache::GetFrame(int id, int frame, int& width, int& height, int& bytesPerPixel, bool loop,
                                bool reverse)
{
    CFBFCacheEntry* entry = Find(id);
    if (!entry) return nullptr;
    const int count = entry->frameCount;
    if (count > 0) {
        frame = std::max(frame, 0); // no record below 1 is ever asked for
        // With 10 frames, frame 12 becomes 2 when looping and 9 otherwise; reversed, these turn
        // into 6 and 0.
        int i = loop ? frame % count : std::min(frame, count - 1);
        // count − 2 − i: reversed playback skips the last frame and shows the first twice.
        if (reverse) i = std::max(0, count - 2 - i);
        entry->DecodeFrame(i + 1);
    }
    const CISImageEx& picture = entry->picture;
    // If the decode failed, the entry still holds its earlier picture and that one is returned;
    // null means it never had one.
    if (picture.IsEmpty()) return nullptr;
    width = int(picture.width);
    height = int(picture.height);
    bytesPerPixel = int(picture.bitCount / 8);
    return picture.GetBits();
}

void CFBFCache::RemoveAll()
{
    // Frees every picture, so pointers from GetFrame end here. m_counter is left alone, which
    // keeps old ids from being given out again.
    m_entries.clear();
}
