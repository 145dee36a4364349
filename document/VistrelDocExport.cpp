// The drawing as layered Photoshop files, as the document's own SVG file, and
// as node outlines for the vector writers.

#include "document/VistrelDoc.h"

#include "animation/UserDiffData.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectList.h"
#include "document/PackageBlock.h"
#include "exchange/AIexport.h"
#include "exchange/PSDWrite.h"
#include "exchange/PSDWrite4.h"
#include "exchange/SVGexport.h"
#include "exchange/SvgPathElements.h"
#include "exchange/VectorExport.h"
#include "exchange/VectorOutput.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/framework/ReplacementCFile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/RememberedFolder.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>

namespace {

// Turns the drawing into Photoshop layers, SVG text or node outlines. The PSD path renders visible
// objects into layer images and hands them, with a flattened picture, to one of two writers. The
// SVG save walks the objects and writes a path element for each vector shape itself. The remaining
// exports build an ExportPaths, which opens packages, converts the kept objects to outlines and
// lends its list to an exporter, so it has to outlive that call. Conversion changes the object it
// is called on, so the vector code works on scratch copies and leaves the document's objects
// alone.
constexpr char16_t kCannotCreate[] = u"Can't create the file";
constexpr char16_t kCannotSave[] = u"Can't save to disk. Probably not enough disk space.";

// A path point in canvas coordinates. Doubles are needed because polynome nodes can land between
// whole pixels; bezier points arrive already rounded to integer POINTs.
struct SvgPoint {
    double x, y;
};

constexpr char kSvgClosingComment[] = "<!-- End of Pentavo generated image, https://www.orvanta.example/ -->\n";

// A package's inner objects placed and scaled onto its outer box, in drawing
// order; none when it holds no records or its data is damaged.
std::vector<std::unique_ptr<CDrawObject>> ExpandPackage(const CDrawObject& package)
{
    CPackageBlock block;
    try {
        ReadPackageBlock(package.PackageData.get(), package.PackageDataSize, 1, nullptr, block);
    } catch (CException* e) {
        // Framework exceptions are caught by pointer and have to be deleted here. Objects read
        // before the failure go away with block, so a damaged package gives nothing rather than a
        // part of its contents.
        e->Delete();
        return {};
    }
    if (block.objects.empty()) return {};
    // The union of the inner objects' full rectangles. Its top left corner is the origin that the
    // inner positions are measured from, even when the reference size comes from the package.
    CRect bounds;
    for (const auto& inner : block.objects) {
        const CRect full = inner->GetFullBoundRectFrom(inner->GetRedrawRect());
        if (bounds.IsRectEmpty())
            bounds = full;
        else
            bounds.UnionRect(&bounds, &full);
    }
    // The stored size counts only when both values are at least 1. Otherwise the size of the union
    // is the reference, held to at least 1 so that the scale never divides by zero.
    const bool stored = package.PackageExtra1 >= 1 && package.PackageExtra2 >= 1;
    const double referenceWidth = stored ? package.PackageExtra1 : std::max(1, bounds.Width());
    const double referenceHeight = stored ? package.PackageExtra2 : std::max(1, bounds.Height());
    const CRect outer = package.GetOuterRect();
    const double sx = outer.Width() / referenceWidth, sy = outer.Height() / referenceHeight;
    for (auto& inner : block.objects) {
        const CRect innerOuter = inner->GetOuterRect();
        // Moves the corner to the union's origin, scales it and then adds the package's corner.
        // With an inner left of 30, a union left of 10, a scale of 0.5 and a package left of 100,
        // the result is (30 - 10) * 0.5 + 100 = 110.
        const int left = TruncateToInt32((innerOuter.left - bounds.left) * sx + outer.left);
        const int top = TruncateToInt32((innerOuter.top - bounds.top) * sy + outer.top);
        const int border = inner->Box.Border;
        // The outer size is scaled, then the border is taken off both sides, because the border
        // itself keeps its size. An outer width of 41 at scale 0.5 becomes 20, and a border of 3
        // leaves 14. Very small objects stop at 1.
        const int width = std::max(1, TruncateToInt32(innerOuter.Width() * sx) - 2 * border);
        const int height = std::max(1, TruncateToInt32(innerOuter.Height() * sy) - 2 * border);
        inner->Box.Set(left + border, top + border, width, height, border);
    }
    // The explicit move is required: a member of a local is not moved implicitly on return, and a
    // vector of unique_ptr cannot be copied.
    return std::move(block.objects);
}

// The objects of the drawing with every package replaced by its contents;
// fromPackage tells which ones came out of a package.
struct ExpandedObject {
    const CDrawObject* object;
    bool fromPackage;
};

// Flattens the object list while keeping the drawing order, a package's contents standing where
// the package stood. The entries are plain pointers, either to the caller's objects or to inner
// objects held in m_owned, so both this instance and the caller's objects must live as long as the
// entries are used.
class ExpandedDrawing {
public:
    explicit ExpandedDrawing(const std::vector<CDrawObject*>& objects)
    {
        for (CDrawObject* object : objects) {
            if (!object) continue;
            if (!object->IsPackage()) {
                // Ordinary objects go in unfiltered, even hidden ones. Testing Hidden and the drop
                // type is left to whoever reads the list, while inner objects are filtered below.
                m_objects.push_back({object, false});
                continue;
            }
            for (auto& inner : ExpandPackage(*object)) {
                // Nested packages are not expanded.
                if (inner->IsPackage() || inner->Hidden || inner->DropType == EFF_SPARKLE) continue;
                // The pointer is taken before ownership moves. Moving the unique_ptr does not move
                // the object, so the entry stays valid.
                m_objects.push_back({inner.get(), true});
                m_owned.push_back(std::move(inner));
            }
        }
    }
    const std::vector<ExpandedObject>& Objects() const { return m_objects; }

private:
    std::vector<ExpandedObject> m_objects;
    std::vector<std::unique_ptr<CDrawObject>> m_owned;
};

// What the path list of a vector command holds.
struct PathListChoices {
    bool placeholders = true;   // bitmaps become a square with both diagonals, else they are traced
    bool lineSizes = true;      // the paths carry the objects' line sizes
    // Leaves out text objects, including those that came out of a package.
    bool skipText = false;
    bool statusText = false;    // "Working: %d%%" after each object
};

// Holds the node outlines of a set of objects for one export. The constructor does all the work;
// afterwards List() lends pointers to paths owned here, so keep the instance alive until the
// exporter has returned.
class ExportPaths {
public:
    ExportPaths(const std::vector<CDrawObject*>& objects, const PathListChoices& choices)
    {
        const ExpandedDrawing drawing(objects);
        // One work object serves the whole loop; Add refills it from the next object before
        // changing it.
        CDrawObject scratch;
        const size_t count = drawing.Objects().size();
        size_t index = 0;
        for (const ExpandedObject& entry : drawing.Objects()) {
            ++index;
            const CDrawObject& object = *entry.object;
            // The visibility test covers top-level objects only, since ExpandedDrawing has already
            // dropped hidden and sparkle objects inside packages. The text test covers both kinds.
            const bool skipped = (!entry.fromPackage && (object.Hidden || object.DropType == EFF_SPARKLE)) ||
                                 (choices.skipText && object.IsPolynomeText());
            if (!skipped) Add(scratch, object, entry.fromPackage, choices);
            if (choices.statusText) {
                CString text;
                // Skipped objects count too, so the figure ends at 100. The cast truncates: after
                // 3 of 8 objects the text says 37%.
                text.Format(u"Working: %d%%", int(double(index) / double(count) * 100.0));
                GetDocumentServices().shell->SetStatusText(text);
            }
        }
    }
    const ExportPathList* List() const { return &m_list; }

private:
    void Add(CDrawObject& scratch, const CDrawObject& object, bool fromPackage, const PathListChoices& choices)
    {
        scratch.CopyFrom(&object);
        // Has to come before the conversion: a bitmap first needs either its placeholder shape or
        // rendered pixels to trace.
        if (scratch.IsBitmap()) {
            if (choices.placeholders)
                scratch.MakeBitmapPlaceholder();
            else
                ShowRendered(scratch, object);
        }
        scratch.ConvertToPolynome();
        auto path = std::make_unique<CPolynome>();
        *path = scratch.Polynome;
        // The colour is read from the source object, but the path parts and the box from the
        // scratch copy after ConvertToPolynome, so that they describe the converted outline.
        path->exportColor = object.FillColor;
        path->exportFillRule = scratch.PathParts;
        // Objects out of a package pass on OutlineSize, top-level ones OpenLineSize. Without
        // lineSizes the width stays as the assigned polynome had it.
        if (choices.lineSizes) path->lineWidth = fromPackage ? object.OutlineSize : object.OpenLineSize;
        const CRect outer = scratch.GetOuterRect();
        path->exportBox = RECT{outer.left, outer.top, outer.right, outer.bottom};
        m_list.Add(path.get());
        m_owned.push_back(std::move(path));
    }

    // Tracing reads the rendered pixels, which a copy does not take: the
    // copy gets the object's own, or renders them when the object has none
    // (objects taken out of a package were never rendered).
    static void ShowRendered(CDrawObject& scratch, const CDrawObject& object)
    {
        if (!object.RenderedImage.IsEmpty())
            scratch.RenderedImage.CopyFrom(&object.RenderedImage);
        else
            scratch.Render();
    }

    // Declared before the list because members are destroyed in reverse order: the list goes
    // first, then the paths it points to.
    std::vector<std::unique_ptr<CPolynome>> m_owned;
    ExportPathList m_list;
};

// Does not look inside packages. A drawing whose only text sits in a package therefore raises no
// question, and that text is exported as paths.
bool HasTopLevelText(const std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    return std::any_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsPolynomeText(); });
}

// The objects' part inside the canvas as a new image; the position moves to
// the clipped corner. A rectangle wholly outside keeps its image.
void ClipLayerToCanvas(PsdLayer& layer, const CRect& covered, CSize canvas)
{
    // With a canvas of 100 by 80 and a covered rectangle of (-10, -5, 40, 30), the clipped one is
    // (0, 0, 40, 30). The source is then 50 by 35 pixels, dx is 10 and dy is 5.
    CRect clipped(std::max(0L, long(covered.left)), std::max(0L, long(covered.top)),
                  std::min(long(canvas.cx), long(covered.right)), std::min(long(canvas.cy), long(covered.bottom)));
    const bool inside = covered.left >= 0 && covered.top >= 0 && covered.right <= canvas.cx && covered.bottom <= canvas.cy;
    if (inside || clipped.Width() <= 0 || clipped.Height() <= 0) return;
    // A reference into the layer's present image, which must stay in place until the copy loop is
    // done; the layer takes the new image only after it.
    const CDIBSection& source = *layer.image;
    auto target = std::make_unique<CDIBSection>();
    target->Create(clipped.Width(), clipped.Height());
    const int sw = source.GetWidth(), sh = source.GetHeight(), tw = clipped.Width(), th = clipped.Height();
    const int dx = clipped.left - covered.left, dy = clipped.top - covered.top;
    for (int row = 0; row < th; ++row) {
        const int sourceRow = row + dy;  // counted from the top
        if (sourceRow < 0 || sourceRow >= sh) continue;
        const int columns = std::min(tw, sw - dx);
        if (columns <= 0) continue;
        // Rows are stored bottom-up with 4 bytes per pixel, so a row counted from the top is
        // mirrored by the image height. In the example above, target row 0 reads source row 5,
        // which is stored row 35 - 1 - 5 = 29, starting 10 pixels in, and is written to stored row
        // 29 of the 30-row target.
        const BYTE* from = source.GetBits() + (size_t(sh - 1 - sourceRow) * size_t(sw) + size_t(dx)) * 4;
        BYTE* to = target->GetBits() + size_t(th - 1 - row) * size_t(tw) * 4;
        std::copy(from, from + size_t(columns) * 4, to);
    }
    layer.image = std::move(target);
    layer.left = clipped.left;
    layer.top = clipped.top;
}

// A save dialog in the vector exports' remembered folder; the chosen path, or empty for Cancel.
CString AskVectorSavePath(LPCTSTR title, LPCTSTR extension, LPCTSTR fileName, LPCTSTR filter)
{
    CFileDialog dialog(FALSE, extension, fileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    dialog.m_ofn.lpstrTitle = title;
    // Any result other than IDOK becomes an empty string, which the callers take as Cancel and
    // return without writing.
    if (CRememberedFolder(AfxGetAppProfile(), u"Export", u"Vector").Ask(dialog) != IDOK) return CString();
    return dialog.GetPathName();
}

} // namespace

// Appends layers in drawing order and skips hidden objects. With mergeShadows each object is
// rendered whole into one image; without it AddObjectLayers adds the object's layers.
void CVistrelDoc::BuildPsdLayers(std::vector<PsdLayer>& layers, BOOL mergeShadows)
{
    for (const auto& object : Objects) {
        if (object->Hidden) continue;
        if (!mergeShadows) {
            AddObjectLayers(layers, object.get(), 0, 0);
            continue;
        }
        PsdLayer layer;
        layer.image = std::make_unique<CDIBSection>();
        CRect covered;
        RenderObjectsToDib(covered, *layer.image, {object.get()}, 0, -1, FALSE, FALSE);
        // An object that renders to nothing gives no layer.
        if (layer.image->IsEmpty()) continue;
        layer.left = covered.left;
        layer.top = covered.top;
        layer.name = object->ObjectName;
        // Comes after the position is set, because clipping replaces left and top together with
        // the image.
        ClipLayerToCanvas(layer, covered, CanvasSize);
        layers.push_back(std::move(layer));
    }
}

void CVistrelDoc::SaveLayeredPsd(const CString& path, BOOL mergeShadows)
{
    WriteLayeredPsd(path, mergeShadows, FALSE);
}

void CVistrelDoc::SaveLayeredPsd4(const CString& path, BOOL mergeShadows)
{
    WriteLayeredPsd(path, mergeShadows, TRUE);
}

// Reads both choices from the profile. With nothing stored, both default to 1: merged layers,
// written by SaveLayeredPsd4.
void CVistrelDoc::SaveLayeredPsdAsChosen(const CString& path)
{
    CProfile& profile = AfxGetAppProfile();
    const BOOL merge = profile.GetProfileInt(u"Export", u"MergeSH", 1) != 0;
    if (profile.GetProfileInt(u"Export", u"PSDF", 1))
        SaveLayeredPsd4(path, merge);
    else
        SaveLayeredPsd(path, merge);
}

// Collects the layers, then renders the whole drawing over the canvas colour as the flat picture
// that goes with them. If that picture is empty, no writer is started. Running out of memory on
// the way is reported to the user and ends the save.
void CVistrelDoc::WriteLayeredPsd(const CString& path, BOOL mergeShadows, BOOL olderLayout)
{
    CWaitCursor wait;
    try {
        std::vector<PsdLayer> layers;
        BuildPsdLayers(layers, mergeShadows);
        CDIBSection flat;
        RenderToBitmap(flat, FALSE, CanvasColor);
        if (flat.IsEmpty())
            AfxMessageBox(kCannotCreate, MB_OK);
        else
            WritePsdLayers(path, flat, layers, olderLayout);
    } catch (CMemoryException* e) {
        e->ReportError();
        e->Delete();
    }
}

// The two writers work differently: CPSDWrite4 takes the path and reports success as 1, while
// CPSDWrite writes into a replacement file that is opened and committed here. Both hold pointers
// to the layers, so the vector must not change until writing is done.
void CVistrelDoc::WritePsdLayers(const CString& path, const CDIBSection& image, const std::vector<PsdLayer>& layers,
                                 BOOL olderLayout)
{
    if (olderLayout) {
        CPSDWrite4 writer;
        for (const PsdLayer& layer : layers) writer.layers.push_back(&layer);
        if (writer.Write(path.ToUtf8().c_str(), image.GetBits(), image.GetWidth(), image.GetHeight()) != 1)
            AfxMessageBox(kCannotSave, MB_OK);
        return;
    }
    CPSDWrite writer;
    for (const PsdLayer& layer : layers) writer.layers.push_back(&layer);
    CReplacementCFile file;
    if (!file.Create(path)) {
        AfxMessageBox(kCannotCreate, MB_OK);
        return;
    }
    try {
        if (!writer.Write(file, image.GetBits(), image.GetWidth(), image.GetHeight())) {
            file.Close();
            AfxMessageBox(kCannotCreate, MB_OK);
            return;
        }
        // Reached only when the writer reported success; on a failed write or an exception the
        // file is closed without a commit.
        if (!file.Commit()) AfxMessageBox(kCannotSave, MB_OK);
    } catch (CException* e) {
        e->Delete();
        file.Close();
        AfxMessageBox(kCannotSave, MB_OK);
    }
}

// Returns 1 once the file is committed, or 0 after a message when it cannot be created or
// committed. Bitmaps are left out, both at the top level and inside packages, as WriteSvgPath
// writes only beziers and polynomes.
int CVistrelDoc::SaveSvg(const CString& path)
{
    CWaitCursor wait;
    CVectorOutput out;
    if (!out.Create(path)) {
        AfxMessageBox(CString(u"Cannot Create ") + path, MB_OK);
        return 0;
    }
    out.Text("<?xml version=\"1.0\" standalone=\"yes\"?>\n");
    out.Text(kSvgOpening).Int(CanvasSize.cx).Text("\" height=\"").Int(CanvasSize.cy).Text("\">\n");
    out.Text("<title>Pentavo</title>\n");

    CDrawObject scratch;
    const size_t count = Objects.size();
    for (size_t i = 0; i < count; ++i) {
        const CDrawObject& object = *Objects[i];
        if (object.IsPackage()) {
            // Expands this one package. The instance owns the inner objects, so it has to stay in
            // scope during the loop.
            const ExpandedDrawing contents({Objects[i].get()});
            for (const ExpandedObject& inner : contents.Objects()) {
                if (inner.object->IsBitmap()) continue;
                // WriteSvgPath may convert text in place, so it is given a copy.
                scratch.CopyFrom(inner.object);
                WriteSvgPath(&scratch, out);
            }
        } else if (!object.IsBitmap() && !object.Hidden && object.DropType != EFF_SPARKLE) {
            scratch.CopyFrom(&object);
            WriteSvgPath(&scratch, out);
        }
        CString text;
        text.Format(u"Working: %d%%", int(double(i + 1) / double(count) * 100.0));
        GetDocumentServices().shell->SetStatusText(text);
    }
    out.Text(kSvgClosingComment);
    out.Text("</svg>\n");
    if (!out.Commit()) {
        AfxMessageBox(CString(u"Cannot Create ") + path, MB_OK);
        return 0;
    }
    return 1;
}

// Writes one path element: style first, then the point data. Text is converted to outlines in the
// object passed in, so callers pass a copy. Other kinds of object, and shapes without points,
// return before any output, which keeps half an element out of the file.
void CVistrelDoc::WriteSvgPath(CDrawObject* object, CVectorOutput& out)
{
    if (!object || (!object->IsBezier() && !object->IsPolynome())) return;
    if (object->IsPolynomeText()) object->ConvertToPolynome();
    const bool closed = object->IsClosedShape();
    const bool bezier = object->IsBezier();
    const C2DBox& box = object->Box;

    // Points with two more entries repeating the first, so that a curve at
    // the end reads no further than the array.
    std::vector<SvgPoint> points;
    std::vector<BYTE> types;
    if (bezier) {
        const int n = object->Bezier.GetCount();
        if (n < 1) return;
        std::vector<POINT> mapped(static_cast<size_t>(n));
        object->Bezier.MapToPoints(mapped.data(), box.Left, box.Top, box.Width, box.Height);
        for (const POINT& p : mapped) points.push_back(SvgPoint{double(p.x), double(p.y)});
    } else {
        const auto& nodes = object->Polynome.nodes;
        if (nodes.empty()) return;
        for (const auto& node : nodes) {
            // Node coordinates are thousandths of the box. With a left of 20, a width of 200 and a
            // node x of 500, the result is (200 * 500 + 20 * 1000) / 1000 = 120.
            points.push_back(SvgPoint{(double(box.Width) * node->x + double(box.Left) * 1000) / 1000.0,
                                      (double(box.Height) * node->y + double(box.Top) * 1000) / 1000.0});
            types.push_back(node->type);
        }
    }
    // Taken before the two repeated points are added, so the loops below start no command at them.
    const size_t count = points.size();
    points.push_back(points[0]);
    points.push_back(points[0]);

    const auto colour = [&out](COLORREF c) { out.Text(SvgHexColour(c)); };
    out.Text("<path style=\"");
    if (closed) {
        out.Text("fill:");
        colour(object->FillColor);
        out.Text(";");
        // As the canvas fills it: a ring's inner outline runs the same way as
        // its outer one, so only the even-odd rule leaves its hole open.
        if (object->PathParts != 1) out.Text(" fill-rule:evenodd;");
    } else {
        out.Text("fill:none;");
    }
    // A value of 0 writes no opacity, which SVG reads as fully opaque. Other values are divided by
    // 255, so 51 gives 0.2.
    if (object->TransparencyValue != 0) out.Text(" opacity:").General(object->TransparencyValue / 255.0).Text(";");
    // Each of the three branches ends the style attribute and opens the d attribute, so a new
    // branch has to do the same. An open path is stroked in the fill colour.
    if (!closed) {
        out.Text(" stroke:");
        colour(object->FillColor);
        // Both widths stop at 1 from below. An OpenLineSize of 12 gives 4 for a bezier and 1.5 for
        // a polynome.
        const double width = bezier ? std::max(1.0, object->OpenLineSize / 3.0) : std::max(1.0, object->OpenLineSize * 0.125);
        out.Text("; stroke-width:").General(width).Text("\" d=\"");
    } else if (object->OutlineType != 0) {
        out.Text(" stroke:");
        colour(object->OutlineColor1);
        // Whole-number division: an OutlineSize of 100 gives 2, and anything under 80 gives 1.
        out.Text("; stroke-width:").Int(std::max(1, object->OutlineSize / 40)).Text("\" d=\"");
    } else {
        out.Text(" stroke:none\" d=\"");
    }

    const auto point = [&out](const SvgPoint& p) { out.General(p.x).Text(" ").General(p.y); };
    // Reads points i to i + 2. If i is the last real point, the other two are the repeats of the
    // first point.
    const auto curve = [&](size_t i) {
        out.Text("C");
        point(points[i]);
        out.Text(" ");
        point(points[i + 1]);
        out.Text(" ");
        point(points[i + 2]);
        out.Text(" ");
    };
    if (bezier) {
        out.Text("M");
        point(points[0]);
        out.Text(" ");
        // After the start point, each curve takes three points. With 6 points the curves begin at
        // 1 and 4, and the second ends on the repeated first point, which brings the outline back
        // to its start.
        for (size_t i = 1; i < count; i += 3) curve(i);
    } else {
        for (size_t i = 0; i < count; ++i) {
            switch (types[i]) {
            case NODE_START:
            case NODE_LINE:
            case NODE_LINE_CLOSE:
                // Each start node begins a new subpath within the same element, so the fill rule
                // can act on outer and inner outlines together.
                out.Text(types[i] == NODE_START ? "M" : "L");
                point(points[i]);
                out.Text(" ");
                break;
            case NODE_CURVE:
            case NODE_CURVE_CLOSE:
                curve(i);
                // The curve has used the next two nodes as well; with the loop's own step, i moves
                // on by three.
                i += 2;
                break;
            default:
                break;
            }
        }
    }
    out.Text(closed ? "z\"/>\n" : "\"/>\n");
}


// Asks about text first, so a Cancel there leaves the canvas as it was. The canvas is fitted
// before the file dialog, so a Cancel in that one comes after the fit.
void CVistrelDoc::ExportPathsCommand(BOOL illustrator)
{
    PathListChoices choices;
    if (HasTopLevelText(Objects)) {
        const int answer = AfxMessageBox(
            u"All text object will be exported as Composite paths.\n\nYes - export text as paths\nNo -  skip any text objects",
            MB_YESNOCANCEL);
        if (answer == IDCANCEL) return;
        choices.skipText = answer == IDNO;
    }
    FitCanvasToObjects();
    GetDocumentServices().captureSwitch->RefitActiveView(*this);
    UpdateAllViews(nullptr);

    const CString path =
        AskVectorSavePath(u"Export Paths", illustrator ? u".ai" : u".svg", u"",
                          illustrator ? u"Illustartor 8 (*.ai)|*.ai||" : u"Simple SVG file (*.svg)|*.svg||");
    if (path.IsEmpty()) return;

    CWaitCursor wait;
    // Read after FitCanvasToObjects, so the exporter gets the fitted size.
    const int width = CanvasSize.cx, height = CanvasSize.cy;
    const ExportPaths paths(ObjectPointers(Objects), choices);
    if (illustrator)
        CAIexport().Export(path, paths.List(), width, height);
    else
        CSVGexport().Export(path, paths.List(), width, height);
}

void CVistrelDoc::OnExportIllustrator() { ExportPathsCommand(TRUE); }

void CVistrelDoc::OnExportPathsSvg() { ExportPathsCommand(FALSE); }

void CVistrelDoc::OnPureVectorExport()
{
    const CString path =
        AskVectorSavePath(u"Pure Vector Export", u"*.*", u"*.*",
                          u"Post Script Files (*.eps)|*.eps|SVG File (*.svg)|*.svg|AutoDesk DXF (*.dxf)|*.dxf|"
                          u"Adobe Acrobat (*.pdf)|*.pdf|EMF File (*.emf)|*.emf||");
    if (path.IsEmpty()) return;
    ExportPureVector(path);
}

// Traces bitmaps instead of drawing placeholders, passes no line sizes and shows progress in the
// status text. Text always goes out as paths, and the canvas size is taken as it stands, without
// fitting.
int CVistrelDoc::ExportPureVector(const CString& path)
{
    CWaitCursor wait;
    PathListChoices choices;
    choices.placeholders = false;
    choices.lineSizes = false;
    choices.statusText = true;
    const int width = CanvasSize.cx, height = CanvasSize.cy;
    const ExportPaths paths(ObjectPointers(Objects), choices);
    CVectorExport().Export(path, paths.List(), width, height);
    return 1;
}

// Writes the given objects under a fixed name in the user's data folder and returns that path, so
// a later call for the same format uses the same path again. The default choices apply without a
// question: text becomes paths and bitmaps become placeholders. The canvas is fitted to the
// document, not to the selection.
CString CVistrelDoc::WriteSelectionAsFile(const std::vector<CDrawObject*>& objects, BOOL illustrator)
{
    FitCanvasToObjects();
    GetDocumentServices().captureSwitch->RefitActiveView(*this);
    UpdateAllViews(nullptr);
    const CString path =
        CUserDiffData(u"Vistrel5", u"Clipboard").GetUserFilePath(illustrator ? u"clipboard.ai" : u"clipboard.svg");
    const int width = CanvasSize.cx, height = CanvasSize.cy;
    const ExportPaths paths(objects, PathListChoices());
    if (illustrator)
        CAIexport().Export(path, paths.List(), width, height);
    else
        CSVGexport().Export(path, paths.List(), width, height);
    return path;
}

CString CVistrelDoc::WriteSelectionAsAiFile(const std::vector<CDrawObject*>& objects)
{
    return WriteSelectionAsFile(objects, TRUE);
}

CString CVistrelDoc::WriteSelectionAsSvgFile(const std::vector<CDrawObject*>& objects)
{
    return WriteSelectionAsFile(objects, FALSE);
}
