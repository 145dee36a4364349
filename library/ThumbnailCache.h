#pragma once
// The thumbnails of library items, as the library panes draw them. An item
// "x.sty" shows "x.tmb": beside the item first, then in the user folder of
// the item's section (where thumbnails of factory items are made, since the
// program folder is read-only). When neither exists and the item has a
// ".jpg" preview beside it, the preview is saved once as the ".tmb" in the
// user folder. Thumbnails are read once per file and file time, and a
// thumbnail that cannot be made or read is not tried again on every paint,
// only after the item, its preview or its thumbnail changed.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Top-down R, G, B rows without gaps. A thumbnail that keeps its objects'
// coverage (the factory's library objects: colour over white, coverage in a
// 32-bit file's fourth byte) has it here too, with the mean brightness of
// what it covers, so a list can give it a ground it stands out from.
struct LibraryThumbnail {
    std::vector<BYTE> rgb;
    int width = 0;
    int height = 0;
    std::vector<BYTE> coverage;
    int inkBrightness = 0;  // 0..255
};

// The thumbnail's pixels over a ground of that colour (0x00BBGGRR): as they
// are without coverage.
std::vector<BYTE> ThumbnailOver(const LibraryThumbnail& thumbnail, COLORREF ground);
// The ground a thumbnail with coverage is shown on in a list whose cells
// are `window` with text in `text`: the cell colour, or, when what the
// thumbnail shows is about as bright as the cell (a white bubble on a white
// list, a black bracket on a dark one), a tone of it towards the text.
COLORREF ThumbnailGround(const LibraryThumbnail& thumbnail, COLORREF window, COLORREF text);

class CThumbnailCache {
public:
    // The thumbnail of the item of section ("Styles\\Bevel", "Objects\\User",
    // "NPR\\Presets"); nullptr when the item or its thumbnail is missing or
    // does not read. The pointer lives until the next call.
    const LibraryThumbnail* Find(const CString& itemPath, const CString& section);
    void Clear() { m_entries.clear(); }

    // Where the thumbnail of an item lies: beside it, else in the section's
    // user folder; empty when in neither place.
    static CString FindThumbnailFile(const CString& itemPath, const CString& section);
    // The ".tmb" in the section's user folder made from the item's ".jpg"
    // preview; empty when there is no preview or it did not convert.
    static CString MakeThumbnailFromPreview(const CString& itemPath, const CString& section);

private:
    // One per item path: where its thumbnail was found (or made) and the
    // file times the answer rests on.
    struct Entry {
        int64_t itemStamp = 0;
        int64_t previewStamp = 0;
        CString file;
        int64_t fileStamp = 0;
        bool read = false;
        LibraryThumbnail image;
    };
    bool IsCurrent(const Entry& entry, const CString& itemPath, int64_t itemStamp) const;
    void Resolve(Entry& entry, const CString& itemPath, const CString& section, int64_t itemStamp);

    std::unordered_map<std::u16string, Entry> m_entries;
};

// The file time of path with its size folded in; 0 when it does not exist.
int64_t LibraryFileStamp(const CString& path);
