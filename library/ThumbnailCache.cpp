/*
 * Finds, makes, reads and remembers the small pictures of library items, and fits them to a
 * background colour. Find stamps the item file and lets IsCurrent compare the cached entry with
 * the files on disk; when they disagree, Resolve looks for a thumbnail, converts the preview if
 * there is none, and stores the outcome. Failures are stored too, so a bad file is not read again
 * until a stamp changes.
 */
#include "library/ThumbnailCache.h"

#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "exchange/BmpReader.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const CString kDataFolder = u"Vistrel5";

// The weights add up to 1000, so channels of 0 to 255 give a brightness of 0 to 255.
int Brightness(int r, int g, int b) { return (r * 299 + g * 587 + b * 114) / 1000; }

// The colour under full coverage from the colour over white: c = white -
// (white - shown) / coverage.
int Unmixed(int shown, int coverage) { return coverage > 0 ? 255 - (255 - shown) * 255 / coverage : 0; }

// The mean brightness of what the thumbnail covers, weighted by coverage.
int InkBrightness(const LibraryThumbnail& t)
{
    const size_t count = size_t(t.width) * size_t(t.height);
    double sum = 0, weight = 0;
    for (size_t i = 0; i < count; ++i) {
        const int a = t.coverage[i];
        if (a == 0) continue;
        const BYTE* p = &t.rgb[i * 3];
        // Judges the object's own colour, not its mix with white: a channel shown as 155 at
        // coverage 100 unmixes to 255 - 100 * 255 / 100 = 0, so faint black still counts as black.
        sum += double(a) * Brightness(Unmixed(p[0], a), Unmixed(p[1], a), Unmixed(p[2], a));
        weight += a;
    }
    return weight > 0 ? int(sum / weight + 0.5) : 0;
}

} // namespace

std::vector<BYTE> ThumbnailOver(const LibraryThumbnail& thumbnail, COLORREF ground)
{
    std::vector<BYTE> rgb = thumbnail.rgb;
    const size_t count = size_t(thumbnail.width) * size_t(thumbnail.height);
    // Too little coverage or colour for the stated size returns the pixels unchanged, which also
    // keeps the loop inside both buffers.
    if (thumbnail.coverage.size() < count || rgb.size() < count * 3) return rgb;
    const int g[3] = {GetRValue(ground), GetGValue(ground), GetBValue(ground)};
    for (size_t i = 0; i < count; ++i) {
        // Over white the ground added (255 - a) x 255; over this ground it adds (255 - a) x g.
        const int through = 255 - thumbnail.coverage[i];
        // Black at coverage 100 is stored as 155. Over a ground of 200 it loses 155 * 55 / 255 =
        // 33 and becomes 122; over white it loses nothing.
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = BYTE(std::clamp(rgb[i * 3 + c] - through * (255 - g[c]) / 255, 0, 255));
    }
    return rgb;
}

COLORREF ThumbnailGround(const LibraryThumbnail& thumbnail, COLORREF window, COLORREF text)
{
    const int cell = Brightness(GetRValue(window), GetGValue(window), GetBValue(window));
    // Closer than this and a light object melts into a light cell.
    constexpr int kLeastContrast = 70;
    if (thumbnail.coverage.empty() || std::abs(thumbnail.inkBrightness - cell) >= kLeastContrast) return window;
    // Moves two fifths of the way to the text colour: from 255 towards 0 gives 153.
    const auto toward = [](int from, int to) { return from + (to - from) * 2 / 5; };
    return RGB(toward(GetRValue(window), GetRValue(text)), toward(GetGValue(window), GetGValue(text)),
               toward(GetBValue(window), GetBValue(text)));
}

// The result is meant for equality tests, not for ordering files by age. A time or size that
// cannot be read gives 0, the same as a missing file.
int64_t LibraryFileStamp(const CString& path)
{
    if (path.IsEmpty()) return 0;
    std::error_code error;
    const fs::path file(path.ToUtf8());
    const auto time = fs::last_write_time(file, error);
    if (error) return 0;
    const uintmax_t size = fs::file_size(file, error);
    if (error) return 0;
    const uint64_t ticks = uint64_t(time.time_since_epoch().count());
    // Never 0 for a file that exists.
    return int64_t((ticks * 31 + uint64_t(size)) | 1);
}

CString CThumbnailCache::FindThumbnailFile(const CString& itemPath, const CString& section)
{
    const CString beside = ReplaceExtension(itemPath, u"tmb");
    if (VsFileExists(beside)) return beside;
    const CString user = CUserDiffData(kDataFolder, section).GetUserFilePath(GetPathFileName(beside));
    return !user.IsEmpty() && VsFileExists(user) ? user : CString();
}

CString CThumbnailCache::MakeThumbnailFromPreview(const CString& itemPath, const CString& section)
{
    const CString preview = ReplaceExtension(itemPath, u"jpg");
    if (!VsFileExists(preview)) return CString();
    CISImageEx image;
    if (image.LoadFile(preview) != 0 || image.IsEmpty()) return CString();
    CUserDiffData store(kDataFolder, section);
    store.CreateUserFolder();
    // The folder is created before this path is used, since the save writes into it. The file
    // holds a BMP despite its extension, which is what Resolve reads back.
    const CString target = store.GetUserFilePath(GetPathFileName(ReplaceExtension(itemPath, u"tmb")));
    if (target.IsEmpty() || image.SaveFile(target, IS_TYPE_BMP) != 0) return CString();
    return target;
}

bool CThumbnailCache::IsCurrent(const Entry& entry, const CString& itemPath, int64_t itemStamp) const
{
    // A fresh entry has stamp 0 and Find turns away items stamped 0, so a new entry always gets
    // resolved.
    if (entry.itemStamp != itemStamp) return false;
    // Once a thumbnail file is known, its own stamp decides. Without one the preview's stamp does,
    // so a failed conversion is tried again when the preview changes.
    if (!entry.file.IsEmpty()) return LibraryFileStamp(entry.file) == entry.fileStamp;
    return LibraryFileStamp(ReplaceExtension(itemPath, u"jpg")) == entry.previewStamp;
}

void CThumbnailCache::Resolve(Entry& entry, const CString& itemPath, const CString& section, int64_t itemStamp)
{
    entry = Entry{};
    entry.itemStamp = itemStamp;
    entry.previewStamp = LibraryFileStamp(ReplaceExtension(itemPath, u"jpg"));
    entry.file = FindThumbnailFile(itemPath, section);
    if (entry.file.IsEmpty() && entry.previewStamp != 0) entry.file = MakeThumbnailFromPreview(itemPath, section);
    if (entry.file.IsEmpty()) return;
    entry.fileStamp = LibraryFileStamp(entry.file);
    CBmpReader reader;
    LibraryThumbnail& image = entry.image;
    image.rgb = reader.LoadDIB(entry.file, &image.width, &image.height, &image.coverage);
    // InkBrightness indexes the colours by width and height, so it may run only after this size
    // check has passed.
    entry.read = reader.m_status == CBmpReader::kOk && image.width > 0 && image.height > 0 &&
                 image.rgb.size() >= size_t(image.width) * size_t(image.height) * 3;
    if (entry.read && !image.coverage.empty()) image.inkBrightness = InkBrightness(image);
}

const LibraryThumbnail* CThumbnailCache::Find(const CString& itemPath, const CString& section)
{
    const int64_t itemStamp = LibraryFileStamp(itemPath);
    // Leaves before the map is touched, so a missing item adds no entry.
    if (itemStamp == 0) return nullptr;
    Entry& entry = m_entries[itemPath.Str()];
    if (!IsCurrent(entry, itemPath, itemStamp)) Resolve(entry, itemPath, section, itemStamp);
    return entry.read ? &entry.image : nullptr;
}
