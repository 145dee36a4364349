// Writes the mouse-cursor tool's two library objects into a program folder at
// build time: Objects/arrow.sww, a pointer arrow, and Objects/arrow2.sww, the
// same arrow over its soft grey shadow. Both are object files of the
// library's own format, written by the program's own record writer; the
// outline is our own drawing.
//
// Usage: make_cursor_arrows <program folder>

#include "document/ObjectTransfer.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The pointer's outline in pixels, tip first, clockwise.
const POINT kArrow[] = {{0, 0}, {0, 24}, {6, 18}, {10, 28}, {14, 26}, {10, 17}, {18, 17}};
constexpr POINT kShadowOffset{3, 3};

std::unique_ptr<CDrawObject> Arrow(POINT offset, COLORREF colour)
{
    std::vector<POINT> points;
    for (const POINT& p : kArrow)
        points.push_back(POINT{p.x + offset.x, p.y + offset.y});
    auto arrow = std::make_unique<CDrawObject>();
    const CRect bounds = arrow->Bezier.SetFromPolyline(points.data(), int(points.size()), 1);
    arrow->Type = OBJ_BEZIER;
    arrow->ObjectName = u"Mouse Cursor";
    arrow->FillColor = colour;
    arrow->Box.SetRect(bounds, arrow->GetOutlineMargin());
    arrow->SetSize(arrow->GetOuterWidth(), arrow->GetOuterHeight());
    return arrow;
}

bool Write(const std::filesystem::path& path, const std::vector<CDrawObject*>& objects)
{
    CFile file;
    if (!file.Open(CString::FromUtf8(path.string()), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    CArchive ar(&file, CArchive::store);
    WriteTransferRecord(ar, objects);
    ar.Close();
    file.Close();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor_arrows <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Objects";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto arrow = Arrow(POINT{0, 0}, RGB(0, 0, 0));
    const auto shadow = Arrow(kShadowOffset, RGB(150, 150, 150));
    if (!Write(folder / "arrow.sww", {arrow.get()}) || !Write(folder / "arrow2.sww", {shadow.get(), arrow.get()})) {
        std::fprintf(stderr, "make_cursor_arrows: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
