#include "library/ThumbnailCache.h"

#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "exchange/BmpReader.h"
#include "platform/framework/Paths.h"
#include "raster/ISImageEx.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const CString kDataFolder = u"Vistrel5";

} // namespace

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
    const CString target = store.GetUserFilePath(GetPathFileName(ReplaceExtension(itemPath, u"tmb")));
    if (target.IsEmpty() || image.SaveFile(target, IS_TYPE_BMP) != 0) return CString();
    return target;
}

bool CThumbnailCache::IsCurrent(const Entry& entry, const CString& itemPath, int64_t itemStamp) const
{
    if (entry.itemStamp != itemStamp) return false;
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
    image.rgb = reader.LoadDIB(entry.file, &image.width, &image.height);
    entry.read = reader.m_status == CBmpReader::kOk && image.width > 0 && image.height > 0 &&
                 image.rgb.size() >= size_t(image.width) * size_t(image.height) * 3;
}

const LibraryThumbnail* CThumbnailCache::Find(const CString& itemPath, const CString& section)
{
    const int64_t itemStamp = LibraryFileStamp(itemPath);
    if (itemStamp == 0) return nullptr;
    Entry& entry = m_entries[itemPath.Str()];
    if (!IsCurrent(entry, itemPath, itemStamp)) Resolve(entry, itemPath, section, itemStamp);
    return entry.read ? &entry.image : nullptr;
}
