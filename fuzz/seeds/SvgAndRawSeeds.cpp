// Seeds of the SVG reader and the camera-RAW decoder. The SVG reader starts
// from what our three SVG writers make of a drawing and from generated
// drawings that use every path command, the basic shapes, groups with
// transforms, gradients, units, nested viewports and styles; the decoder
// from small DNG files in the layouts it reads.

#include "fuzz/seeds/Seeds.h"

#include "tests/common/DngWriter.h"

#include "document/VistrelDoc.h"
#include "exchange/ExportPathList.h"
#include "exchange/SVGexport.h"
#include "exchange/VectorExport.h"
#include "objects/DrawObject.h"
#include "objects/Polynome.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

namespace seeds {

namespace {

namespace fs = std::filesystem;

// Copies the characters alone, without the terminating zero, so a seed ends on the last character
// of its text.
fuzz::Bytes TextBytes(const std::string& text)
{
    return fuzz::Bytes(text.begin(), text.end());
}

// A scratch file's bytes, the file removed.
fuzz::Bytes TakeFile(const fs::path& path)
{
    // Binary mode keeps the bytes exactly as the writer left them. A file that can't be opened
    // raises no error here: the iterators meet at once and the result is empty.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator are needed; without them this line would
    // declare a function instead of filling a buffer.
    fuzz::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With an error code, remove reports failure instead of throwing, so a file that can't be
    // deleted stays behind and its bytes are still returned.
    std::error_code ignored;
    fs::remove(path, ignored);
    return bytes;
}

// Only builds the path; the writer called later creates the file. The process id keeps two runs at
// the same time apart: process 4711 gets "vistrel-seed-4711-flat.svg". Within one run, callers
// must choose different names for files that exist together.
fs::path ScratchFile(const std::string& name)
{
    return fs::temp_directory_path() / ("vistrel-seed-" + std::to_string(getpid()) + "-" + name);
}

// The SVG writers take a CString, so the path's narrow bytes are passed on, read as UTF-8.
CString Wide(const fs::path& path)
{
    return CString::FromUtf8(path.string());
}

// Our writers on one drawing: lines, curves, an open stroke, a compound path.
void WrittenSvg()
{
    // The list is handed bare pointers, so this vector must keep the paths alive until both
    // exports are done. Holding them by unique_ptr also keeps their addresses fixed when the
    // vector grows.
    std::vector<std::unique_ptr<CPolynome>> owned;
    ExportPathList list;
    // A node is x, y and node type, held as three doubles so that one array carries them; the type
    // is cast back to BYTE when the node is added. Colour and openness vary by call, while box and
    // line width are the same for each path.
    const auto add = [&](COLORREF colour, bool open, std::initializer_list<std::array<double, 3>> nodes) {
        owned.push_back(std::make_unique<CPolynome>());
        CPolynome& path = *owned.back();
        for (const auto& n : nodes) path.AddNode(n[0], n[1], BYTE(n[2]));
        path.open = open ? 1 : 0;
        path.exportColor = colour;
        path.exportBox = RECT{10, 20, 190, 140};
        path.lineWidth = 3;
        list.Add(&path);
    };
    add(RGB(200, 10, 10), false,
        {{0, 0, NODE_START}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}, {0, 1000, NODE_LINE}});
    // The second NODE_START begins a new outline within the same path. The curved part spans x
    // from 500 to 1000 and the triangle x from 200 to 300, so the two don't overlap.
    add(RGB(10, 10, 200), false,
        {{500, 0, NODE_START}, {900, 0, NODE_CURVE}, {1000, 400, NODE_CURVE}, {1000, 500, NODE_CURVE},
         {1000, 900, NODE_CURVE}, {600, 1000, NODE_CURVE}, {500, 1000, NODE_CURVE}, {200, 200, NODE_START},
         {300, 200, NODE_LINE}, {300, 300, NODE_LINE}});
    add(RGB(0, 128, 0), true, {{0, 500, NODE_START}, {300, 100, NODE_LINE}, {600, 900, NODE_LINE}});

    // Both writers get the same list and the same 200 by 160 size, so these two seeds differ only
    // in how each writer puts the drawing into SVG.
    const fs::path flat = ScratchFile("flat.svg"), simple = ScratchFile("simple.svg");
    CVectorExport().Export(Wide(flat), &list, 200, 160);
    Put("SvgReaderFuzz", "vector-export", TakeFile(flat));
    CSVGexport().Export(Wide(simple), &list, 200, 160);
    Put("SvgReaderFuzz", "simple-export", TakeFile(simple));

    // The third writer works from a document, not a path list, so it gets a drawing of its own:
    // one filled ellipse.
    CVistrelDoc doc;
    doc.CanvasSize = CSize(200, 160);
    auto shape = std::make_unique<CDrawObject>();
    shape->Type = OBJ_BEZIER;
    shape->Bezier.MakeEllipse();
    shape->Box.Set(20, 30, 120, 80, 0);
    shape->FillColor = RGB(30, 160, 90);
    shape->SetSize(120, 80);
    // The shape must be complete before this line, since the pointer is given away here.
    doc.Objects.push_back(std::move(shape));
    const fs::path drawing = ScratchFile("drawing.svg");
    doc.SaveSvg(Wide(drawing));
    Put("SvgReaderFuzz", "document", TakeFile(drawing));
}

// Small drawings, each putting one part of the reader to work.
const char* const kDrawings[][2] = {
    {"path-commands",
     "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
     "<path d='M10 10 L20 20 H40 V30 h-5 v5 l5,5 m2 2 C10 10 20 20 30 30 c1 2 3 4 5 6 S50 50 60 60 s1 1 2 2 "
     "Q70 70 80 80 q1 1 2 2 T90 90 t1 1 A10 5 30 1 0 50 50 a5 5 0 0 1 10 10 Z z M1 1 2 2 3 3'/>"
     "<path d='M.5.5l1e1-1E-1.2.3zm-3,4,5,6'/></svg>"},
    {"shapes",
     "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 400 200'>"
     "<rect x='1' y='2' width='30' height='20' rx='4' ry='3'/><rect width='5' height='5' rx='9'/>"
     "<circle cx='50' cy='50' r='20'/><ellipse cx='80' cy='40' rx='15' ry='8'/>"
     "<line x1='0' y1='0' x2='100' y2='50' stroke='red'/>"
     "<polyline points='0,0 10,10 20,0 30,10' fill='none' stroke='#00f'/>"
     "<polygon points='50 50 60 70 40 70'/></svg>"},
    {"groups-transforms",
     "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
     "<g transform='translate(10,20) scale(2) rotate(30 5 5)' fill='green' opacity='0.5'>"
     "<g transform='skewX(10) skewY(-5) matrix(1 0 0 1 3 4)' stroke='black' stroke-width='2'>"
     "<rect width='10' height='10' transform='rotate(45)'/></g><circle r='3' fill='inherit'/></g></svg>"},
    {"gradients",
     "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' height='100'>"
     "<defs><linearGradient id='a' x1='0%' y1='0%' x2='100%' y2='0%' gradientTransform='rotate(20)'>"
     "<stop offset='0' stop-color='red'/><stop offset='0.5' style='stop-color:#0f0;stop-opacity:.5'/>"
     "<stop offset='100%' stop-color='rgb(0,0,255)'/></linearGradient>"
     "<radialGradient id='b' cx='50' cy='50' r='40' fx='40' fy='40' gradientUnits='userSpaceOnUse' "
     "spreadMethod='reflect' xlink:href='#a'/><linearGradient id='c' href='#b' spreadMethod='repeat'/></defs>"
     "<rect width='100' height='50' fill='url(#a)' stroke='url(#b)'/>"
     "<circle cx='50' cy='75' r='20' fill='url(#c)'/><rect width='9' height='9' fill='url(#missing)'/></svg>"},
    {"units",
     "<svg xmlns='http://www.w3.org/2000/svg' width='10cm' height='50mm' viewBox='0 0 100 50' "
     "preserveAspectRatio='xMidYMid slice'><rect x='1in' y='2pt' width='3pc' height='4em' stroke-width='1ex'/>"
     "<circle cx='50%' cy='50%' r='10%'/><rect x='1mm' y='1cm' width='1px' height='+1.5e1'/></svg>"},
    {"nested-viewports",
     "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200' viewBox='0 0 100 100'>"
     "<svg x='10' y='10' width='50' height='50' viewBox='0 0 10 10' preserveAspectRatio='xMinYMax meet'>"
     "<svg width='5' height='5' viewBox='0 0 1 1' preserveAspectRatio='none'><rect width='1' height='1'/></svg>"
     "<circle cx='5' cy='5' r='4'/></svg></svg>"},
    {"styles",
     "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
     "<rect width='50' height='50' style='fill:#abc; stroke:rgb(10%,20%,30%); stroke-width:3; "
     "stroke-linejoin:round; stroke-linecap:square; stroke-miterlimit:2; fill-rule:evenodd; fill-opacity:0.4; "
     "stroke-opacity:.7; stroke-dasharray:5,3,2; stroke-dashoffset:1; display:inline; visibility:visible'/>"
     "<circle r='9' fill='none' stroke='currentColor' color='teal'/><rect width='1' height='1' display='none'/>"
     "<path d='M0 0L9 9' stroke='transparent' stroke-dasharray='none' class='x' id='p'/></svg>"},
    {"text-and-unread",
     "<?xml version='1.0' encoding='UTF-8'?><!DOCTYPE svg><svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>"
     "<!-- comment --><title>t</title><text x='1' y='2'>abc</text><use href='#p'/><symbol id='s'/>"
     "<clipPath id='c'><rect width='1' height='1'/></clipPath><mask id='m'/><pattern id='q'/>"
     "<style>.x{fill:red}</style><![CDATA[ data ]]><rect width='1' height='1' clip-path='url(#c)'/></svg>"},
};

} // namespace

void SvgDrawings()
{
    WrittenSvg();
    // A row holds the seed's name, then its text. Names must differ from each other and from the
    // three used in WrittenSvg, because seeds of one target share a folder.
    for (const auto& drawing : kDrawings) Put("SvgReaderFuzz", drawing[0], TextBytes(drawing[1]));
}

void CameraRawFiles()
{
    // The name is a bare pointer, which holds because the callers pass string literals. It serves
    // for both the scratch file and the seed.
    struct Seed {
        const char* name;
        DngShape shape;
    };
    std::vector<Seed> list;
    // The defaults are set first and the change runs last, so a seed states only what sets it
    // apart and may override anything. The parameter is auto because each lambda has its own type.
    const auto add = [&list](const char* name, auto change) {
        DngShape shape;
        shape.width = 16;
        shape.height = 12;
        // A gradient that differs along x, y and c; the mask wraps large sums into 16 bits. For x
        // 15, y 11, c 0 the sum 93000 becomes 27464.
        shape.sample = [](int x, int y, int c) { return uint16_t((x * 4000 + y * 3000 + c * 9000) & 0xFFFF); };
        change(shape);
        list.push_back({name, shape});
    };
    add("rggb16", [](DngShape&) {});
    // In cfa, 0 is red, 1 green and 2 blue, read row by row over the 2 by 2 block: {2, 1, 1, 0} is
    // blue, green, green, red.
    add("bggr8", [](DngShape& s) { s.bits = 8, s.cfa = {2, 1, 1, 0}; });
    add("grbg-black", [](DngShape& s) { s.cfa = {1, 0, 2, 1}, s.blackLevel = 1024; });
    // Orientation 6 is a quarter turn, so the 16 by 12 picture stands 12 wide and 16 high when
    // upright. The width and height differ so that a mix-up of the two shows.
    add("turned", [](DngShape& s) { s.orientation = 6, s.cfa = {1, 2, 0, 1}; });
    // Orientation 3 is a half turn, which keeps the size at 16 by 12.
    add("flipped", [](DngShape& s) { s.orientation = 3; });
    add("linear", [](DngShape& s) { s.linear = true; });
    // Orientation 8 is the quarter turn opposite to 6, here combined with 8-bit linear samples.
    add("linear8", [](DngShape& s) { s.linear = true, s.bits = 8, s.orientation = 8; });
    for (const Seed& seed : list) {
        const fs::path path = ScratchFile(std::string(seed.name) + ".dng");
        // A failed write ends the whole program with status 1. Going on would let TakeFile return
        // empty or partial bytes and store them as a seed. Seeds already put stay where they are.
        if (!WriteDng(path.string(), seed.shape)) {
            std::fprintf(stderr, "fuzz_seeds: libtiff refused %s\n", seed.name);
            std::exit(1);
        }
        Put("CameraRawFuzz", seed.name, TakeFile(path));
    }
}

} // namespace seeds
