/*
 * Turns an object's brush and paper settings into borrowed pictures for painterly rendering. The
 * main brush or paper goes through LoadSetting, which hands LookupTexture the object's own string
 * and the list of missing textures. The extra tonal papers go through LoadCompanion, whose failure
 * leaves an empty picture and does not change the result. The pixels are borrowed, so nothing here
 * frees them.
 */
#include "objects/PainterlyMedia.h"

#include "objects/DrawObject.h"
#include "objects/ObjectServices.h"
#include "objects/TextureLookup.h"
#include "objects/TextureServices.h"

namespace {
// The library kind of the painterly media folder.
constexpr int kNPRLibrary = 8;
const char16_t kNone[] = u"None.jpg";

void Borrow(CStagePicture& picture, const BYTE* pixels, int width, int height)
{
    picture.pixels = pixels;
    picture.width = pixels ? width : 0;
    picture.height = pixels ? height : 0;
}

// The setting's picture, reported and cleared when it cannot be had.
bool LoadSetting(CString& setting, LPCTSTR kind, const CString& folder, CStagePicture& picture)
{
    int w = 0, h = 0;
    const BYTE* pixels =
        LookupTexture(setting, kind, kNPRLibrary, folder, GetObjectServices().textures->MissingTextures(), w, h);
    Borrow(picture, pixels, w, h);
    return pixels != nullptr;
}

void LoadCompanion(const CString& paper, char16_t last, CStagePicture& picture)
{
    // Swaps the final character, so "wash.pt1" with last '3' becomes "wash.pt3"; paper must not be
    // empty.
    const CString name = paper.Left(paper.GetLength() - 1) + CString(&last, 1);
    int w = 0, h = 0;
    const BYTE* pixels = FindOrLoadTexture(name, TEXTURE_KIND_PAPER, kNPRLibrary, u"Paper\\", w, h);
    Borrow(picture, pixels, w, h);
}
} // namespace

bool LoadPainterlyBrush(CDrawObject& object, CPainterlyMedia& media)
{
    if (object.NPRPen.IsEmpty()) return false;
    return LoadSetting(object.NPRPen, TEXTURE_KIND_BRUSH, u"Brushes\\", media.brush);
}

bool LoadPainterlyPapers(CDrawObject& object, CPainterlyMedia& media)
{
    CString& paper = object.NPRPaper;
    // The name that means no paper is emptied first, so that it is neither looked up nor reported
    // as missing.
    if (paper == kNone) paper.Empty();
    if (paper.IsEmpty() || !LoadSetting(paper, TEXTURE_KIND_PAPER, u"Paper\\", media.papers[0])) return false;
    if (!object.NPRMultistage) return true;
    if (paper.Find(u".pn1") > 1) {
        LoadCompanion(paper, u'2', media.papers[1]);
    } else if (paper.Find(u".pt1") > 1) {
        LoadCompanion(paper, u'2', media.papers[1]);
        LoadCompanion(paper, u'3', media.papers[2]);
    }
    return true;
}

int BrushStartVariant(const CString& brushName, const CString& objectId)
{
    CString tail = brushName.Right(4);
    tail.MakeLower();
    if (tail != u".pn0" || objectId.IsEmpty()) return 0;
    // Ids are 12 characters; a shorter one from a damaged file counts its
    // missing characters as 0.
    int sum = 0;
    // Character 0 is skipped: an id starting "A124" gives 49 + 50 + 52 = 151, and 151 % 3 picks
    // variant 1.
    for (int i = 1; i <= 3; ++i) sum += i < objectId.GetLength() ? (objectId[i] & 0xFF) : 0;
    return sum % 3;
}
