// A picture with an alpha channel opened as a document keeps it: Pillow
// writes a PNG whose alpha runs from clear to opaque over coloured pixels,
// the document opens it, and Pillow finds the file's own pixels and alpha in
// the opened picture written out again, and in the drawing rendered with
// its transparency (there within one level of colour, the blend's rounding).

#include "document/DrawingFixture.h"
#include "document/TempFolder.h"
#include "exchange/peer/PeerTools.h"

#include <filesystem>
#include <sstream>

namespace open_picture_peer_test {

using namespace drawingtest;

// argv[1]: the folder. "make" writes in.png; "compare" prints the largest
// difference of any channel between in.png and out.png, and their sizes.
const char kScript[] = R"(
import sys
from PIL import Image
folder, step = sys.argv[1], sys.argv[2]
if step == 'make':
    w, h = 64, 40
    picture = Image.new('RGBA', (w, h))
    picture.putdata([((x * 4) % 256, (y * 6) % 256, (x * y) % 256, (x * 255) // (w - 1)) for y in range(h) for x in range(w)])
    picture.save(folder + '/in.png')
else:
    a = Image.open(folder + '/in.png').convert('RGBA')
    b = Image.open(folder + '/' + sys.argv[3])
    print(b.mode, a.size == b.size)
    b = b.convert('RGBA')
    alpha = colour = 0
    for p, q in zip(a.getdata(), b.getdata()):
        alpha = max(alpha, abs(p[3] - q[3]))
        # Where alpha is 0 the colour is not part of the picture.
        if p[3]:
            colour = max([colour] + [abs(p[k] - q[k]) for k in range(3)])
    print(alpha, colour)
)";

class OpenPicturePeer : public DrawingTest {};

TEST_F(OpenPicturePeer, APngOpenedAndWrittenAgainKeepsItsPixelsAndAlpha)
{
    const std::filesystem::path folder = MakeTempFolder();
    const std::string dir = folder.string();
    RunPeer("python3-pil", {"/usr/bin/python3", "-c", kScript, dir, "make"});

    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(dir + "/in.png")));
    ASSERT_EQ(doc->Objects.size(), 1u);
    const CDIBSection& opened = doc->Objects.front()->Bitmap;
    ASSERT_EQ(doc->SaveImagePng32(CString::FromUtf8(dir + "/picture.png"), opened.GetBits(), opened.GetWidth(),
                                  opened.GetHeight()),
              1);
    CDIBSection drawing;
    doc->RenderToBitmap(drawing, TRUE, doc->GetCanvasColor());
    ASSERT_EQ(doc->SaveImagePng32(CString::FromUtf8(dir + "/drawing.png"), drawing.GetBits(), drawing.GetWidth(),
                                  drawing.GetHeight()),
              1);

    for (const char* name : {"picture.png", "drawing.png"}) {
        SCOPED_TRACE(name);
        const ChildResult compared = RunPeer("python3-pil", {"/usr/bin/python3", "-c", kScript, dir, "compare", name});
        std::istringstream lines(compared.output);
        std::string mode, sameSize;
        int alpha = 256, colour = 256;
        lines >> mode >> sameSize >> alpha >> colour;
        EXPECT_EQ(mode, "RGBA") << compared.output;
        EXPECT_EQ(sameSize, "True") << compared.output;
        EXPECT_EQ(alpha, 0) << compared.output;
        EXPECT_LE(colour, std::string(name) == "picture.png" ? 0 : 1) << compared.output;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace open_picture_peer_test
