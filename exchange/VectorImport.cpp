// The importer's drawing state, its object builders and the packages that
// keep a long import from flooding the drawing.

#include "exchange/VectorImport.h"

#include "exchange/ExchangeDocumentServices.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/gdi/Gdi.h"
#include "raster/ImageStoreServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr UINT kPackageGrowBytes = 1024;
constexpr int kPackageArchiveBuffer = 4096;
// Added on each side of a rectangle or ellipse: 10..50 becomes 8..52.
constexpr int kBoxGrowth = 2;
constexpr COLORREF kWhite = 0xFFFFFF;
// Transparency textures of the six hatch styles, by hatch index.
const char16_t* const kHatchTextures[] = {u"1x1 Lines.bmp", u"1x1 Lines V.bmp", u"HatchE.bmp",
                                         u"HatchF.bmp",    u"HatchC.bmp",      u"HatchD.bmp"};

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Mapping can swap edges, since a negative window extent makes the scale or the vertical factor
// negative. Sorting them keeps width and height from going below zero.
CRect Ordered(int left, int top, int right, int bottom)
{
    return CRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}

// The text's outline on a screen context with the font selected; the bounds
// in the units of the reference point.
CRect TextOutline(CPolynome& path, const LOGFONT& font, const CString& text, int x, int y, UINT align)
{
    HDC screen = ::GetDC(::GetDesktopWindow());
    CDC* dc = CDC::FromHandle(screen);
    CFont made;
    made.CreateFontIndirect(&font);
    CFont* previous = dc->SelectObject(&made);
    const CRect bounds = path.SetFromTextAt(dc, text, x, y, align);
    // The old font goes back in before the context is released and before made is destroyed on
    // return; a font still selected into a context must not be deleted.
    dc->SelectObject(previous);
    ::ReleaseDC(::GetDesktopWindow(), screen);
    return bounds;
}

} // namespace

CVectorImport::CVectorImport()
{
    ResetDrawingState(0);
}

CVectorImport::~CVectorImport()
{
    // The window exists only once a reading has created it.
    if (m_progress.GetSafeHwnd()) m_progress.DestroyWindow();
}

// The object limit, the pending and package lists, the counter since the last package and the byte
// total are not touched here, so a limit set before the import survives the reset that starts it.
void CVectorImport::ResetDrawingState(int targetWidth)
{
    m_packageCount = 0;
    m_objectsRead = 0;
    m_sourceWidth = 400;
    m_sourceHeight = 400;
    m_originX = m_originY = 0;
    m_currentX = m_currentY = 0;
    m_targetWidth = targetWidth;
    m_scale = 1.0;
    m_verticalFactor = 1.0;
    m_fillColor = m_strokeColor = 0;
    // Zero means no outline until a pen is selected; see the test at the end of ApplyFillStyle.
    m_strokeWidth = 0;
    m_brushStyle = 0;
    m_hatch = 0;
    m_backMode = 2;
    m_textColor = 0;
    m_backColor = kWhite;
    m_textAlign = 0;
    m_font = LOGFONT{};
    m_font.lfHeight = 20;
    m_font.lfWeight = 400;
    m_font.lfPitchAndFamily = 0x20;
    // The size of the literal includes its terminating zero.
    std::memcpy(m_font.lfFaceName, u"Arial", sizeof(u"Arial"));
}

int CVectorImport::GetScaledHeight() const
{
    // The sign of the source height is kept: an extent of 640 by -480 on a width of 400 has scale
    // 0.625 and answers -300.
    return Trunc(m_sourceHeight * m_scale);
}

// ---------------------------------------------------------------- counting

CDrawObject* CVectorImport::NewObject()
{
    // A missing document and a refused object end the same way: the flag makes ReadWmfRecords stop
    // even if a caller ignores the null.
    CDrawObject* object = m_document ? m_document->AddImportedObject() : nullptr;
    if (!object) {
        m_failed = true;
        return nullptr;
    }
    // The object is listed while its builder is still filling it in, so nothing may package the
    // list before that builder calls Count.
    m_pending.push_back(object);
    return object;
}

// Must be a builder's last step. Passing the limit stores the pending objects and removes them
// from the drawing, the one just built included, so its pointer may not be used afterwards.
void CVectorImport::Count()
{
    ++m_objectsRead;
    ++m_objectCounter;
    // The package is made by the object after the limit: with a limit of 200, the 201st triggers
    // it and all 201 go in.
    if (m_objectCounter <= m_objectLimit) {
        m_progress.SetCounts(m_objectsRead, m_packageCount, 0);
    } else {
        PackageGroup();
    }
}

CRect CVectorImport::MapBox(double left, double top, double right, double bottom) const
{
    const double mappedLeft = (left - m_originX) * m_scale;
    const double mappedTop = (top - m_originY) * m_scale * m_verticalFactor;
    // Right and bottom are built from the mapped size, not mapped on their own. With origin y 480,
    // scale 0.5 and factor -1, a box from 100 to 200 gets top 190 and bottom 140, which Ordered
    // turns into 140..190.
    const double mappedRight = (right - left) * m_scale + mappedLeft;
    const double mappedBottom = (bottom - top) * m_scale * m_verticalFactor + mappedTop;
    return Ordered(Trunc(mappedLeft), Trunc(mappedTop), Trunc(mappedRight), Trunc(mappedBottom));
}

// ---------------------------------------------------------------- builders

bool CVectorImport::AddRectangle(int left, int top, int right, int bottom, int filled)
{
    return AddBox(left, top, right, bottom, filled, false);
}

bool CVectorImport::AddEllipse(int left, int top, int right, int bottom, int filled)
{
    return AddBox(left, top, right, bottom, filled, true);
}

bool CVectorImport::AddBox(int left, int top, int right, int bottom, int filled, bool ellipse)
{
    CDrawObject* object = NewObject();
    if (!object) return false;
    // The half rounds positive positions to the nearest pixel, 10.6 to 11, where MapBox would cut
    // to 10.
    auto mapX = [this](int x) { return Trunc((x - m_originX) * m_scale + 0.5); };
    auto mapY = [this](int y) { return Trunc((y - m_originY) * m_scale * m_verticalFactor + 0.5); };
    CRect rect = Ordered(mapX(left), mapY(top), mapX(right), mapY(bottom));
    rect.InflateRect(kBoxGrowth, kBoxGrowth);
    ApplyFillStyle(object, TRUE);
    if (ellipse) object->MakeCircle(rect); else object->MakeRectangle(rect);
    // An unfilled shape becomes an open path drawn in the stroke colour, replacing the fill colour
    // set by ApplyFillStyle. Its line size is four times the scaled pen width: width 3 at scale
    // 0.5 gives 6.
    if (!filled) {
        object->OpenPath();
        object->FillColor = m_strokeColor;
        if (m_strokeWidth > 0) object->OpenLineSize = Trunc(std::fabs(m_strokeWidth * 4 * m_scale));
        object->Render();
    }
    Count();
    return true;
}

bool CVectorImport::AddLine(int x1, int y1, int x2, int y2)
{
    const POINT points[2] = {{x1, y1}, {x2, y2}};
    return AddPoints(points, 2, false, u"Line");
}

bool CVectorImport::AddPolyline(const POINT* points, int count)
{
    return AddPoints(points, count, false, u"Polyline");
}

bool CVectorImport::AddPolygon(const POINT* points, int count)
{
    return AddPoints(points, count, true, u"Polygon");
}

bool CVectorImport::AddPoints(const POINT* points, int count, bool closed, LPCTSTR name)
{
    CDrawObject* object = NewObject();
    if (!object) return false;
    object->Type = OBJ_BEZIER;
    if (closed) {
        ApplyFillStyle(object, TRUE);
    } else {
        object->FillColor = m_fillColor;
        object->TransparencyValue = m_opacityLevel;
    }
    // The curve keeps its source units; the returned bounds are what MapBox places on the canvas
    // below.
    const CRect bounds = object->Bezier.SetFromPolyline(points, count, closed ? 1 : 0);
    object->Box.SetBorder(object->GetOutlineMargin());
    // At least one, so thin pens stay visible on a small scale: width 1 at scale 0.25 gives 0.5,
    // cut to 0 and raised to 1. The absolute value covers a negative scale.
    if (!closed) object->OpenLineSize = std::max(1, Trunc(std::fabs(m_strokeWidth * 2 * m_scale)));
    // MapBox only yields an ordered rectangle and loses the flip, so the shape itself has to be
    // turned over.
    if (m_verticalFactor < 0) object->Bezier.Mirror(1);
    object->Box.SetRect(MapBox(bounds.left, bounds.top, bounds.right, bounds.bottom), object->GetOutlineMargin());
    object->ObjectName = name;
    object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    Count();
    return true;
}

bool CVectorImport::AddText(int x, int y, const CString& text)
{
    // The origin is taken off before the outline is made, so its bounds are already relative to
    // it. That is why the mapping below scales without subtracting the origin and does not go
    // through MapBox.
    const int referenceX = x - m_originX;
    const int referenceY = y - m_originY;
    CDrawObject* object = NewObject();
    if (!object) return false;
    object->Type = OBJ_POLYNOME;
    CRect bounds = TextOutline(object->Polynome, m_font, text, referenceX, referenceY, m_textAlign);
    // No outline at all (blanks, or glyphs the font lacks) still gives the
    // text a box to be edited in.
    if (object->Polynome.GetCount() == 0 || bounds.Width() < 1 || bounds.Height() < 1) bounds = CRect(0, 0, 100, 20);
    // As with the polygons, ordering the box hides the flip, so the glyph outline is mirrored
    // itself.
    if (m_verticalFactor < 0) object->Polynome.Mirror(TRUE);
    const double left = bounds.left * m_scale;
    const double top = bounds.top * m_scale * m_verticalFactor;
    const double right = bounds.Width() * m_scale + left;
    const double bottom = bounds.Height() * m_scale * m_verticalFactor + top;
    object->Box.SetRect(Ordered(Trunc(left), Trunc(top), Trunc(right), Trunc(bottom)), object->GetOutlineMargin());
    object->FillColor = m_textColor;
    object->TransparencyValue = m_opacityLevel;
    object->Text = text;
    object->SubType = OBJ_POLYNOME_TEXT;
    object->Font = m_font;
    // 400 is the normal weight and counts as not bold; 700 does.
    object->TextBold = m_font.lfWeight > 400 ? 1 : 0;
    object->TextItalic = m_font.lfItalic;
    object->SetSize(object->GetOuterWidth(), object->GetOuterHeight());
    Count();
    return true;
}

void CVectorImport::ApplyFillStyle(CDrawObject* object, int withOutline)
{
    object->FillColor = m_fillColor;
    object->BackColor = m_strokeColor;
    switch (m_brushStyle) {
    case 0:
        object->TransparencyValue = m_opacityLevel;
        break;
    // A hollow brush still gets a fill: white, with the layer flag set and a fixed transparency
    // instead of the import's opacity level.
    case 1:
        object->FillColor = kWhite;
        object->TTLayerTransp = 1;
        object->TransparencyValue = 200;
        break;
    case 2:
        object->TTLayerTransp = m_backMode == 1 ? 1 : 0;
        object->TransparencyValue = 255;
        // The hatch number comes straight from the file. One outside the six entries leaves the
        // object's texture as it was.
        if (m_hatch >= 0 && m_hatch < int(std::size(kHatchTextures))) object->TranspType = kHatchTextures[m_hatch];
        break;
    // Pattern brushes carry no usable bitmap in this state, so one stock texture stands for all of
    // them.
    default:
        object->sTextureName = u"Chess.jpg";
        break;
    }
    if (m_strokeWidth > 0 && withOutline) {
        // A one-colour edge in the pen's colour and width.
        object->OutlineType = 1;
        object->OutlineBlend = 0;
        // Never thinner than one: width 3 at scale 0.25 is 0.75, cut to 0 and raised to 1.
        object->OutlineSize = std::max(1, Trunc(std::fabs(m_scale * m_strokeWidth)));
        object->OutlineColor1 = m_strokeColor;
    }
}

// ---------------------------------------------------------------- packages

CDrawObject* CVectorImport::MakePackage(const std::vector<CDrawObject*>& members, LPCTSTR name, int* bytes)
{
    // The record is the member count, each member's own record and a closing -1. The archive has
    // to be closed before the length is read, or bytes still in its buffer would be missing.
    CMemFile file(kPackageGrowBytes);
    {
        // Package records carry their bitmaps compressed.
        CCompressedImages compressed;
        CArchive ar(&file, CArchive::store, kPackageArchiveBuffer);
        ar << static_cast<int>(members.size());
        for (CDrawObject* member : members) member->SerializeObject(ar, 0);
        ar << -1;
        ar.Close();
    }
    // Asked from the document directly and not through NewObject, so the package does not land in
    // the pending list and a refusal does not mark the import as failed.
    CDrawObject* package = m_document ? m_document->AddImportedObject() : nullptr;
    if (!package) return nullptr;
    const int length = static_cast<int>(file.GetLength());
    package->SetPackageData(file.GetBufferPtr(), length);
    // The members must still be in existence here, as they are rendered for the picture; callers
    // remove them only after this method has succeeded.
    const CRect united = m_document->RenderImportedPackage(*package, members);
    package->ConvertToBitmapObject(united.TopLeft());
    package->ObjectName = name;
    *bytes = length;
    return package;
}

void CVectorImport::RemoveFromDrawing(std::vector<CDrawObject*>& members)
{
    // The list is emptied along with the drawing, because its pointers are no longer usable.
    for (CDrawObject* member : members) m_document->RemoveImportedObject(member);
    members.clear();
}

void CVectorImport::PackageGroup()
{
    if (m_pending.empty()) return;
    int bytes = 0;
    CDrawObject* package = MakePackage(m_pending, u"Group", &bytes);
    // The members and the counter stay as they are, so the next finished object tries the
    // packaging again.
    if (!package) return;
    ++m_packageCount;
    RemoveFromDrawing(m_pending);
    m_packages.push_back(package);
    m_packageBytes += bytes;
    m_progress.SetCounts(m_objectsRead, m_packageCount, m_packageBytes);
    m_objectCounter = 0;
}

void CVectorImport::PackageAll()
{
    // Objects made since the last package are folded into a group first, so the final package has
    // only groups as members.
    PackageGroup();
    if (m_packages.empty()) return;
    int bytes = 0;
    if (!MakePackage(m_packages, u"Package All", &bytes)) return;
    ++m_packageCount;
    // The final package itself is not entered in m_packages, so a second call finds nothing to do.
    RemoveFromDrawing(m_packages);
}

// ---------------------------------------------------------------- the view's routine

int ImportVectorFile(const CString& path, IExchangeDocumentServices* document, const CMetafileImportOptions& options,
                     CWnd* parent, CVectorImportReport* report)
{
    CVectorImportReport ignored;
    if (!report) report = &ignored;
    CVectorImport importer;
    // ImportWmf resets the drawing state but not the limit, so it can be set beforehand.
    importer.m_objectLimit = options.packageEvery == 0 ? 1000 : options.packageEvery;
    const int width = options.width < 30 ? document->ImportCanvasWidth() : options.width;
    const int result = importer.ImportWmf(path, document, static_cast<short>(width), parent);
    // The choice is carried out whatever the result: after a damaged record, the objects made so
    // far are still packaged or grouped. If the file did not open, both lists are empty and
    // nothing happens.
    if (options.choice == 1) {
        importer.PackageAll();
    } else if (options.choice == 2) {
        // Loose objects and finished groups together are all that the import left in the drawing,
        // since packaged members were removed from both it and the list.
        std::vector<CDrawObject*> all = importer.m_pending;
        all.insert(all.end(), importer.m_packages.begin(), importer.m_packages.end());
        if (!all.empty()) report->group = document->GroupImportedObjects(all);
    }
    report->objectsRead = importer.m_objectsRead;
    return result;
}
