// Contact sheet of the program's own icons: each icon at 16 and 24 logical
// pixels, drawn at 1x and at 2x, on a light and on a dark background (with
// the outline colour each palette gets). The names, in sheet order, go to
// standard output.
//
//   vistrel_icon_sheet sheet.png

#include "tools/pictures/ToolPictures.h"

#include "platform/uikit/KitIcons.h"

#include <cstdio>
#include <cstdlib>

namespace {

const int kGap = 6;
const int kCellWidth = kGap + 16 + kGap + 24 + kGap + 32 + kGap + 48 + kGap;
const int kCellHeight = 48 + 2 * kGap;
const int kPerRow = 6;

void DrawCell(ToolPicture& sheet, const CString& name, int x, int y, int ink)
{
    int at = x + kGap;
    for (int scale : {1, 2}) {
        for (int size : {16, 24}) {
            std::vector<DWORD> pixels;
            const int side = size * scale;
            if (KitRenderOwnIcon(name, size, scale, pixels, ink))
                sheet.Draw(pixels, side, side, at, y + kGap + (48 - side) / 2);
            at += side + kGap;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s sheet.png\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::vector<CString> names = KitOwnIconNames();
    const int rows = (static_cast<int>(names.size()) + kPerRow - 1) / kPerRow;
    ToolPicture sheet(kPerRow * 2 * kCellWidth, rows * kCellHeight, 0xFFF0F0F0u);
    for (size_t i = 0; i < names.size(); ++i) {
        const int x = static_cast<int>(i % kPerRow) * 2 * kCellWidth;
        const int y = static_cast<int>(i / kPerRow) * kCellHeight;
        sheet.Fill(x + kCellWidth, y, kCellWidth, kCellHeight, 0xFF2B2B2Bu);
        DrawCell(sheet, names[i], x, y, kitInkForLight);
        DrawCell(sheet, names[i], x + kCellWidth, y, kitInkForDark);
        std::printf("row %d column %d: %s\n", static_cast<int>(i / kPerRow) + 1, static_cast<int>(i % kPerRow) + 1,
                    names[i].ToUtf8().c_str());
    }
    if (!sheet.WritePng(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
