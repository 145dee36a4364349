// A contact sheet of the factory content beside a program folder: every
// style, paint style and library object thumbnail (".tmb") and every effect
// file's thumbnail, in labelled groups, as one PNG for a person to look at.
//
// Usage: vistrel_contact_sheet <program folder> <sheet.png>

#include "effects/TorvaneDlg.h"
#include "platform/framework/File.h"
#include "platform/gdi/GdiApi.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gathers thumbnails into titled groups, sizes the sheet from their counts, then draws text
// through GDI and copies pictures straight into the same 32-bit pixels. The finished sheet is
// repacked as 24-bit RGB and saved. All groups must be gathered before the bitmap is made, because
// its height depends on them. An item whose picture is empty still keeps its cell and label.
constexpr int kSheetWidth = 1280;
constexpr int kCellWidth = 84, kCellHeight = 92, kThumb = 64, kHeading = 26, kGap = 10;

// The picture is held by pointer, so moving an Item into its group copies no pixels.
struct Item {
    std::string label;
    std::unique_ptr<CISImageEx> picture = std::make_unique<CISImageEx>(); // 24-bit
};

struct Group {
    std::string title;
    std::vector<Item> items;
};

// The extension includes its dot and must match in case. Sorting gives a stable sheet, since
// directory order is unspecified. A folder that cannot be opened yields an empty list.
std::vector<fs::path> Files(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == extension)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// item is the extension of the library files, not of the pictures: for "a.sty" the picture is
// "a.tmb" beside it. A ".tmb" without its library file is therefore not listed.
Group Thumbnails(const fs::path& program, const std::string& folder, const std::string& item)
{
    Group group{folder, {}};
    for (const fs::path& path : Files(program / folder, item)) {
        Item entry{path.stem().string()};
        fs::path tmb = path;
        tmb.replace_extension(".tmb");
        if (entry.picture->LoadFile(CString::FromUtf8(tmb.string()), IS_TYPE_BMP) == 0)
            entry.picture->ConvertTo24();
        group.items.push_back(std::move(entry));
    }
    return group;
}

Group Effects(const fs::path& program, const std::string& folder)
{
    Group group{folder, {}};
    for (const fs::path& path : Files(program / folder, ".nodfx")) {
        Item entry{path.stem().string()};
        CString name;
        // One call fills both the picture and the name; the file's stem remains the label when the
        // name comes back empty.
        CTorvaneDlg::ReadNodfxHeader(CString::FromUtf8(path.string()), *entry.picture, name);
        if (!name.IsEmpty())
            entry.label = name.ToUtf8();
        if (!entry.picture->IsEmpty())
            entry.picture->ConvertTo24();
        group.items.push_back(std::move(entry));
    }
    return group;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vistrel_contact_sheet <program folder> <sheet.png>\n");
        return 2;
    }
    const fs::path program(argv[1]);
    std::vector<Group> groups;
    for (const char* folder : {"Styles/Texture", "Styles/Transp", "Styles/Bevel", "Styles/Shadow", "Styles/Lib1",
                               "Styles/Lights"})
        groups.push_back(Thumbnails(program, folder, ".sty"));
    groups.push_back(Thumbnails(program, "NPR/Presets", ".prs"));
    for (const char* folder : {"Objects/Arrows", "Objects/User", "Objects/Misc"})
        groups.push_back(Thumbnails(program, folder, ".obj"));
    groups.push_back(Effects(program, "Torvane"));
    groups.push_back(Effects(program, "TorvaneShape"));

    // (1280 - 20) / 84 gives 15 cells a row.
    const int columns = (kSheetWidth - 2 * kGap) / kCellWidth;
    int height = kGap;
    // Rounds the rows up: 16 items need (16 + 14) / 15 = 2 rows, so the group takes 26 + 2 * 92 +
    // 10 = 220 pixels. An empty group still takes 36. This sum must stay in step with how y
    // advances while drawing, or put would write outside the bitmap.
    for (const Group& g : groups)
        height += kHeading + int((g.items.size() + columns - 1) / columns) * kCellHeight + kGap;

    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSheetWidth;
    // A positive height makes the section bottom-up, which put and the final copy both rely on.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP sheet = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!sheet || !bits) {
        std::fprintf(stderr, "vistrel_contact_sheet: no picture of %d x %d\n", kSheetWidth, height);
        return 1;
    }
    // Kept so that the sheet can be selected out again before it is deleted.
    HGDIOBJ oldBitmap = SelectObject(dc, sheet);
    auto* pixels = static_cast<BYTE*>(bits);
    std::memset(pixels, 0xF4, size_t(kSheetWidth) * height * 4);
    // Rows of the section run bottom-up; y here counts from the top.
    auto put = [&](int x, int y, const BYTE* rgb) {
        // Takes R, G, B and stores B, G, R. With 32 bits a pixel the rows need no padding, so the
        // width alone gives the stride.
        BYTE* p = pixels + (size_t(height - 1 - y) * kSheetWidth + x) * 4;
        p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0], p[3] = 255;
    };
    // A negative height asks for the size of the characters themselves, not of the line cell.
    HFONT heading = CreateFont(-15, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    HFONT small = CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
    SetBkMode(dc, TRANSPARENT);
    int y = kGap;
    for (const Group& g : groups) {
        SelectObject(dc, heading);
        SetTextColor(dc, RGB(30, 40, 70));
        const CString title = CString::FromUtf8(g.title + "  (" + std::to_string(g.items.size()) + ")");
        RECT titleRect{kGap, y, kSheetWidth - kGap, y + kHeading};
        DrawText(dc, title, -1, &titleRect, DT_LEFT);
        y += kHeading;
        SelectObject(dc, small);
        SetTextColor(dc, RGB(60, 60, 60));
        for (size_t i = 0; i < g.items.size(); ++i) {
            // Item 16 falls in column 1 of row 1, at x = 10 + 84 = 94 and 92 below the group's
            // first row.
            const int cx = kGap + int(i % columns) * kCellWidth, cy = y + int(i / columns) * kCellHeight;
            const CISImageEx& picture = *g.items[i].picture;
            if (!picture.IsEmpty()) {
                // Fitted into the thumbnail square by nearest pixels.
                const int w = int(picture.width), h = int(picture.height);
                // The 1.0 keeps small pictures at their own size. A 128 x 64 picture gets scale
                // 0.5, becomes 64 x 32 and sits 10 pixels in and 16 down within its cell.
                const double scale = std::min({1.0 * kThumb / w, 1.0 * kThumb / h, 1.0});
                // At least one pixel each way, so a very long, thin picture does not vanish.
                const int dw = std::max(1, int(w * scale)), dh = std::max(1, int(h * scale));
                const int ox = cx + (kCellWidth - dw) / 2, oy = cy + (kThumb - dh) / 2;
                for (int ty = 0; ty < dh; ++ty)
                    for (int tx = 0; tx < dw; ++tx) {
                        // The limits keep rounding in the division from reading past the last
                        // column or row.
                        const int sx = std::min(w - 1, int(tx / scale)), sy = std::min(h - 1, int(ty / scale));
                        put(ox + tx, oy + ty, picture.GetBits() + (size_t(sy) * w + sx) * 3);
                    }
            }
            RECT label{cx + 2, cy + kThumb + 4, cx + kCellWidth - 2, cy + kCellHeight};
            DrawText(dc, CString::FromUtf8(g.items[i].label), -1, &label, DT_CENTER | DT_WORDBREAK);
        }
        // The same step as in the height sum above, less the heading already added.
        y += int((g.items.size() + columns - 1) / columns) * kCellHeight + kGap;
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(heading);
    DeleteObject(small);

    // Repacks the sheet top row first as R, G, B and drops the fourth byte.
    std::vector<BYTE> rgb(size_t(kSheetWidth) * height * 3);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < kSheetWidth; ++x) {
            const BYTE* p = pixels + (size_t(height - 1 - row) * kSheetWidth + x) * 4;
            BYTE* d = rgb.data() + (size_t(row) * kSheetWidth + x) * 3;
            d[0] = p[2], d[1] = p[1], d[2] = p[0];
        }
    // pixels points into the section's own memory, so the section may go only after the copy.
    DeleteObject(sheet);
    DeleteDC(dc);
    CISImageEx out;
    // Both calls return 0 on success, and saving is tried only once the buffer has been taken in.
    if (out.FromRGBBuffer(rgb.data(), kSheetWidth, UINT(height)) != 0 ||
        out.SaveFile(CString::FromUtf8(argv[2]), IS_TYPE_PNG) != 0) {
        std::fprintf(stderr, "vistrel_contact_sheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
