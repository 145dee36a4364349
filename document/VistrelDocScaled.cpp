// Rendering the drawing at a whole multiple of its size: every object is
// copied, scaled and rendered again, composed into the target and freed, so
// that memory holds the target and one object's scaled images at a time
// (plus the copies the Push-Back objects above them need).

#include "document/VistrelDoc.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "document/ObjectLinks.h"
#include "document/ObjectList.h"
#include "document/PackageBlock.h"
#include "document/PackageRender.h"
#include "document/PushBack.h"
#include "exchange/PsdLayer.h"
#include "objects/RenderPass.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "raster/ISImageEx.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// Both entry points, RenderToImageFile and RenderToLayeredPsd, store the caller's choices in the
// document, enlarge its canvas through ScaledCanvas and call RenderScaled. RenderScaled takes the
// objects in list order, so a Push-Back object finds the finished images of the objects rendered
// before it in the kept copies. Package objects go through RenderPackageScaled, which renders
// their inner objects at the same scale and calls itself for nested packages. The result goes to a
// PNG, a JPEG, a preview or a PSD with a list of layers. The choices and the canvas size are
// shared state in the document, so they must be set before rendering starts.
constexpr int kJpegQuality = 96;
constexpr int kDotsPerInch = 72;
constexpr int kFlareBlend = 3;  // screen
// A render scale is a small whole number; beyond this the target alone would not fit.
constexpr int kLargestScale = 64;

// Entries between carriage-return line-feed pairs; empty entries dropped.
void SplitList(const CString& text, CStringArray& entries)
{
    entries.RemoveAll();
    int start = 0;
    // For "A", two line ends and "B", the passes start at 0, 3 and 5: the first adds "A", the
    // second finds a pair at once and adds nothing, the third finds none, takes the text's end and
    // adds "B".
    while (start <= text.GetLength()) {
        int end = text.Find(u"\r\n", start);
        if (end < 0) end = text.GetLength();
        if (end > start) entries.Add(text.Mid(start, end - start));
        start = end + 2;
    }
}

// A coordinate times the scale, kept inside int whatever a damaged drawing holds.
int Scaled(int value, int s)
{
    // The product is formed in long long, so it cannot overflow before the clamp. Half the int
    // range is the limit so that the difference of two results, such as the width of a scaled
    // rectangle, still fits: 1073741823 + 1073741824 is exactly INT_MAX.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(value) * s, INT_MIN / 2, INT_MAX / 2));
}

// ScaleObject copies each field into one slot of the object's RenderFlags; all fields start at
// zero, so an object that no choice names gets zeros there.
struct RenderChoices {
    int tx = 0, sk = 0, bm = 0, tr = 0;
};

RenderChoices ChoicesFor(const CString& name, int value2, const CStringArray& list1, int value3,
                         const CStringArray& list2)
{
    RenderChoices c;
    if (value2 == 1) c.tx = c.sk = c.bm = 1;
    // With 2 the list decides by object name. Entries apply in order, so if an object is listed
    // both plainly and with the mark, the later entry decides sk.
    if (value2 == 2) {
        for (INT_PTR i = 0; i < list1.GetSize(); ++i) {
            const CString& entry = list1[i];
            if (entry == name) c.tx = c.sk = c.bm = 1;
            const int mark = entry.Find(u"-s");
            if (mark >= 0) {
                // An entry "Box -s" is cut at the mark to "Box " and trimmed to "Box", so the
                // object "Box" gets tx and bm but not sk.
                CString named = entry.Left(mark);
                named.TrimRight();
                if (named == name) {
                    c.tx = c.bm = 1;
                    c.sk = 0;
                }
            }
        }
    }
    if (value3 == 1) c.tr = 1;
    if (value3 == 2)
        for (INT_PTR i = 0; i < list2.GetSize(); ++i)
            if (list2[i] == name) c.tr = 1;
    return c;
}

// The object at scale s with the choices: its box scaled about the canvas
// origin and its rendered image made at the scaled outer size.
void ScaleObject(CDrawObject& object, int s, const RenderChoices& c)
{
    // Meant to run once for each object, since it replaces the box with the scaled one. An outer
    // rectangle from 10 to 30 at scale 3 gives left 30 and width 60.
    object.RenderScale = s;
    object.RenderFlags[RENDER_FLAG_TEXTURE_SCALE] = c.tx;
    object.RenderFlags[RENDER_FLAG_SKIN] = c.sk;
    object.RenderFlags[RENDER_FLAG_BUMP] = c.bm;
    object.RenderFlags[RENDER_FLAG_TRANSPARENCY] = c.tr;
    const CRect outer = object.GetOuterRect();
    const int width = Scaled(outer.Width(), s), height = Scaled(outer.Height(), s);
    object.Box.Set(Scaled(outer.left, s), Scaled(outer.top, s), width, height, Scaled(object.Box.Border, s));
    // At least one pixel each way, so that an object with an empty box still gets an image.
    object.RenderedImage.Create(std::max(1, width), std::max(1, height));
}

bool KeepsJitter(const CDrawObject& object)
{
    // Tells whether the jitter table has to travel between an object and its scaled copy; without
    // an existing table there is nothing to hand over.
    return object.UsesNPR() && object.NPRShakeCoef > 0 && object.NPRJitterTable;
}

const CPushBackRecord* FindRecord(const std::vector<CPushBackRecord>& records, const CString& id)
{
    // The pointer leads into the vector, so it holds only while no record is added; RenderScaled
    // adds them all before its object loop. Null means the object shows nothing, as no record is
    // kept for it.
    for (const CPushBackRecord& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

// The canvas enlarged for the length of one scaled render; whatever happens,
// the document's canvas is back afterwards.
class ScaledCanvas {
public:
    ScaledCanvas(CVistrelDoc& document, int s) : m_document(document)
    {
        // The true size is parked here for the destructor. Two of these must not be alive for one
        // document, as the second would park the enlarged size over the true one.
        document.CanvasOverrideSize = document.CanvasSize;
        document.CanvasOverride = 1;
        if (document.AnimationMode && !document.AnimationFrameFlag)
            document.FixedFrame = CRect(0, 0, document.CanvasSize.cx, document.CanvasSize.cy);
        // Comes after FixedFrame is taken from the canvas: the frame has to hold unscaled
        // coordinates, because RenderScaled multiplies it by s itself.
        document.CanvasSize = CSize(document.CanvasSize.cx * s, document.CanvasSize.cy * s);
    }
    ~ScaledCanvas()
    {
        // Runs on early returns and while an exception unwinds too, since both callers create the
        // object inside their try block.
        m_document.CanvasSize = m_document.CanvasOverrideSize;
        m_document.CanvasOverride = 0;
    }
    ScaledCanvas(const ScaledCanvas&) = delete;
    ScaledCanvas& operator=(const ScaledCanvas&) = delete;

private:
    CVistrelDoc& m_document;
};

// The choices of a scaled render are kept as the document's last ones; the
// answer is the scale they give.
int TakeRenderChoices(CVistrelDoc& document, int scaleIndex, int value2, int value3, const CString& list1,
                      const CString& list2)
{
    // Stored before the caller checks the scale, so a refused scale still leaves these as the last
    // choices. RenderScaled and RenderPackageScaled read them from the document.
    document.RenderValue1 = scaleIndex;
    document.RenderValue2 = value2;
    document.RenderValue3 = value3;
    SplitList(list1, document.RenderList1);
    SplitList(list2, document.RenderList2);
    // Index 0 means twice the size, and index 62 gives 64, the largest scale the callers accept.
    return scaleIndex + 2;
}

} // namespace

int CVistrelDoc::RenderToImageFile(const CString& pngPath, const CString& jpegPath, int scaleIndex, int value2,
                                   int value3, const CString& list1, const CString& list2, BOOL transparent,
                                   CDIBSection* preview, int* width, int* height)
{
    const int s = TakeRenderChoices(*this, scaleIndex, value2, value3, list1, list2);
    if (s < 1 || s > kLargestScale) return 0;

    int result = 1;
    try {
        ScaledCanvas canvas(*this, s);
        CDIBSection image;
        RenderScaled(image, s, nullptr, transparent);
        const int w = image.GetWidth(), h = image.GetHeight();
        if (width) *width = w;
        if (height) *height = h;
        // The size has already been reported by now, so a caller sees zeros for an empty image;
        // the preview is left untouched.
        if (image.IsEmpty()) return 0;
        // A failed PNG does not stop the JPEG. A later success does not raise the result again, so
        // 1 means every requested file was written.
        if (!pngPath.IsEmpty()) result = SaveImagePng32(pngPath, image.GetBits(), w, h);
        if (!jpegPath.IsEmpty() && !SaveImageJpeg(jpegPath, image.GetBits(), w, h, kJpegQuality, kDotsPerInch * s))
            result = 0;
        if (preview) {
            // The image sides are multiples of s, so the division gives back the unscaled size:
            // 1600 pixels at scale 2 make a preview of 800.
            preview->Create(std::max(1, w / s), std::max(1, h / s));
            C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(image.GetBits(), UINT(w), UINT(h),
                                                                 preview->GetBits(), UINT(preview->GetWidth()),
                                                                 UINT(preview->GetHeight()));
        }
    } catch (CMemoryException* e) {
        e->ReportError();
        e->Delete();
        return 0;
    }
    return result;
}

void CVistrelDoc::RenderToLayeredPsd(const CString& path, int scaleIndex, int value2, int value3,
                                     const CString& list1, const CString& list2)
{
    const int s = TakeRenderChoices(*this, scaleIndex, value2, value3, list1, list2);
    if (s < 1 || s > kLargestScale) return;
    try {
        ScaledCanvas canvas(*this, s);
        std::vector<PsdLayer> layers;
        CDIBSection image;
        // With a layer list given, each rendered object is added to it as well as drawn into the
        // image.
        RenderScaled(image, s, &layers, FALSE);
        if (image.IsEmpty())
            AfxMessageBox(u"Can't create the file", MB_OK);
        else
            WritePsdLayers(path, image, layers, FALSE);
    } catch (CMemoryException* e) {
        e->ReportError();
        e->Delete();
    }
    // Outside the try block, so the canvas has its true size again when the views redraw, after a
    // failure as well.
    UpdateAllViews(nullptr);
}

int CVistrelDoc::RenderScaled(CDIBSection& target, int s, std::vector<PsdLayer>* layers, BOOL transparent)
{
    // Records, kept copies and objects are matched by id below; with a duplicate id one object
    // would take over the image of another.
    MakeObjectIdsUnique();
    std::vector<CPushBackRecord> records;
    std::vector<std::unique_ptr<CDrawObject>> copies;
    for (const auto& object : Objects)
        if (object->DropType == EFF_XRAY) PreparePushBackScaled(object.get(), records, copies);

    const bool framed = FixedFrameOn || AnimationFrameFlag;
    // CanvasSize is already enlarged here but FixedFrame is not, so only the frame needs scaling.
    const CRect frame(Scaled(FixedFrame.left, s), Scaled(FixedFrame.top, s), Scaled(FixedFrame.right, s),
                      Scaled(FixedFrame.bottom, s));
    int x0 = 0, y0 = 0, width = CanvasSize.cx, height = CanvasSize.cy;
    if (framed) {
        x0 = frame.left;
        // The vertical origin counts from the canvas bottom: with a canvas 600 high and a frame
        // bottom at 400, y0 is 200.
        y0 = CanvasSize.cy - frame.bottom;
        width = frame.Width();
        height = frame.Height();
    }
    if (width < 1 || height < 1) {
        // An empty frame counts as success; the callers recognise it by the empty target.
        target.MakeEmpty();
        return 1;
    }
    target.Create(width, height);
    target.Fill(CanvasColor, transparent ? 0 : 255);

    const size_t count = Objects.size();
    for (size_t i = 0; i < count; ++i) {
        CDrawObject& object = *Objects[i];
        const CRect outer = object.GetOuterRect();
        const CRect scaledOuter(Scaled(outer.left, s), Scaled(outer.top, s), Scaled(outer.right, s),
                                Scaled(outer.bottom, s));
        CRect overlap;
        // IntersectRect is false when the rectangles share no area, so an object wholly outside
        // the frame costs no rendering. A skipped object never reaches the takeover at the end of
        // the loop body.
        const bool skipped = (framed && !overlap.IntersectRect(&scaledOuter, &frame)) || object.Hidden;
        if (!skipped) {
            const RenderChoices choices =
                ChoicesFor(object.ObjectName, RenderValue2, RenderList1, RenderValue3, RenderList2);
            auto copy = std::make_unique<CDrawObject>();
            copy->CopyFrom(&object);
            // Set explicitly because the record lookup and the takeover below go by this id.
            copy->ObjectId = object.ObjectId;
            if (KeepsJitter(object)) copy->SetNPRJitterTable(object.NPRJitterTable.get());
            // A clone takes the package data from the object it was cloned from; if none is found,
            // the copy stays as CopyFrom left it.
            if (CloneOfNumber(*copy) > 0) {
                const CDrawObject* source = FindObjectByCloneNumber(CloneOfNumber(*copy));
                if (source && source->IsPackage() && source->PackageData)
                    copy->SetPackageData(source->PackageData.get(), source->PackageDataSize);
            }
            ScaleObject(*copy, s, choices);
            // Needs the copy already scaled and must come before its Render, which uses the
            // package picture.
            RenderPackageScaled(copy.get(), s);
            if (copy->DropType == EFF_XRAY) {
                // Filled in the order of the record. The scale test is there for kept copies that
                // were not taken over, since the takeover below is what marks them with s.
                std::vector<CDrawObject*> shows;
                if (const CPushBackRecord* record = FindRecord(records, copy->ObjectId))
                    for (const CString& id : record->shows)
                        for (const auto& shown : copies)
                            if (shown->ObjectId == id && shown->RenderScale == s) shows.push_back(shown.get());
                ComposePushBackLayer(*this, *copy, shows);
            }
            copy->Render();
            // The table goes back to the document's object, so that its next rendering can start
            // from the same one.
            if (KeepsJitter(object)) object.SetNPRJitterTable(copy->NPRJitterTable.get());
            // The layer and the target both need the copy's images, so these two calls stay ahead
            // of the loop that swaps the images away.
            if (layers) AddObjectLayers(*layers, copy.get(), x0, y0);
            RenderObjectInto(target, copy.get(), x0, y0, width, height, TRUE);
            // A Push-Back object above shows this object as rendered at the scale: its
            // kept copy takes it over, the images handed on rather than copied.
            for (auto& kept : copies) {
                if (kept->ObjectId != copy->ObjectId) continue;
                kept->CopyFrom(copy.get());
                kept->ObjectId = copy->ObjectId;
                kept->RenderScale = s;
                std::copy(std::begin(copy->RenderFlags), std::end(copy->RenderFlags), std::begin(kept->RenderFlags));
                kept->RenderedImage.Swap(copy->RenderedImage);
                kept->DropImage.Swap(copy->DropImage);
                // PreparePushBackScaled keeps one copy for each id, so no further match can
                // follow.
                break;
            }
        }
        CString text;
        // Skipped objects count as well, so the last step reaches 100: three objects show 33, 66
        // and 100.
        text.Format(u"Working: %d%%", int(double(i + 1) / double(count) * 100.0));
        GetDocumentServices().shell->SetStatusText(text);
    }
    return 1;
}

void CVistrelDoc::PreparePushBackScaled(CDrawObject* object, std::vector<CPushBackRecord>& records,
                                        std::vector<std::unique_ptr<CDrawObject>>& copies)
{
    if (!object) return;
    CPushBackRecord record;
    record.id = object->ObjectId;
    for (CDrawObject* shown : PushBackShows(*object, ObjectPointers(Objects))) {
        record.shows.push_back(shown->ObjectId);
        // An object shown by several Push-Back objects is copied once, and their records share
        // that copy through its id.
        const bool copied = std::any_of(copies.begin(), copies.end(),
                                        [&](const auto& copy) { return copy->ObjectId == shown->ObjectId; });
        if (copied) continue;
        auto copy = std::make_unique<CDrawObject>();
        copy->CopyFrom(shown);
        copy->ObjectId = shown->ObjectId;
        copies.push_back(std::move(copy));
    }
    if (!record.shows.empty()) records.push_back(std::move(record));
}

void CVistrelDoc::RenderPackageScaled(CDrawObject* copy, int s)
{
    if (!copy || !copy->IsPackage() || !copy->PackageData) return;
    CPackageBlock block;
    try {
        // Only the reading is guarded; an exception from the rendering below goes on to the
        // caller.
        ReadPackageBlock(copy->PackageData.get(), copy->PackageDataSize, 1, nullptr, block);
    } catch (CException* e) {
        // A damaged embedded drawing keeps the package's screen picture, enlarged by its render.
        e->Delete();
        return;
    }
    const std::vector<CDrawObject*> inner = ObjectPointers(block.objects);
    // What each inner Push-Back object shows is found before anything is scaled.
    std::vector<std::pair<CDrawObject*, std::vector<CDrawObject*>>> pushBacks;
    for (CDrawObject* object : inner) {
        object->ShowSubpicture(0);
        if (object->DropType == EFF_XRAY) pushBacks.emplace_back(object, PushBackShows(*object, inner));
    }
    for (CDrawObject* object : inner) {
        ScaleObject(*object, s, ChoicesFor(object->ObjectName, RenderValue2, RenderList1, RenderValue3, RenderList2));
        // A nested package is rendered before its own parent object, so the recursion works from
        // the innermost drawing outwards.
        RenderPackageScaled(object, s);
        for (const auto& [pushBack, shows] : pushBacks)
            if (pushBack == object) ComposePushBackLayer(*this, *object, shows);
        object->Render();
    }
    // The embedded drawing's own colour and opacity win; the document's values serve where the
    // block has none.
    const COLORREF colour = block.hasColour ? block.canvasColor : CanvasColor;
    const int opaque = block.hasOpaque ? block.opaque : PackageOpaque;
    // The inner objects belong to the block and die with it on return, so the picture must be
    // finished here.
    RenderPackageBitmap(*this, *copy, inner, colour, block.hasFixedSize && block.fixedSize, opaque != 0, s);
}

void CVistrelDoc::AddObjectLayers(std::vector<PsdLayer>& layers, CDrawObject* object, int x0, int y0)
{
    if (!object || object->Hidden) return;
    const CRect outer = object->GetOuterRect();
    CPoint shift;
    if (object->GetDropShift(true, &shift) && !object->DropImage.IsEmpty()) {
        PsdLayer shadow;
        shadow.image = std::make_unique<CDIBSection>();
        shadow.image->Assign(object->DropImage);
        // The shadow image has a margin around it: a shift of 10, a margin of 6 and an outer left
        // of 100 place it at 104.
        shadow.left = shift.x - object->DropImageMargin + outer.left;
        shadow.top = shift.y - object->DropImageMargin + outer.top;
        shadow.name = CString(u"Shadow ") + object->ObjectName;
        layers.push_back(std::move(shadow));
    }
    PsdLayer own;
    own.image = std::make_unique<CDIBSection>();
    if (object->DropType == EFF_LENSFLARE && !object->LensEnvironment) {
        own.image->Create(CanvasSize.cx, CanvasSize.cy);
        // Black changes nothing under screen blending, so only the flare's light reaches the
        // layers below.
        own.image->FillOpaque(RGB(0, 0, 0));
        // Draws into the object's Bitmap, which the next line reads. An opacity of 255 becomes a
        // factor of 1.0.
        object->RenderLensFlare(CanvasSize.cx, CanvasSize.cy);
        own.image->ScreenFrom(&object->Bitmap, x0, y0, object->GlobalOpacity / 255.0);
        own.name = u"Flare";
        own.blend = kFlareBlend;
    } else {
        own.image->Assign(object->RenderedImage);
        own.left = outer.left;
        own.top = outer.top;
        own.name = object->ObjectName;
        own.blend = object->MixingMode;
    }
    layers.push_back(std::move(own));
}

int CVistrelDoc::SaveImagePng32(const CString& path, const BYTE* pixels, int width, int height)
{
    // Bad input and a failed save both return 0 without a message, unlike SaveImageJpeg, which
    // shows one.
    if (!pixels || width < 1 || height < 1) return 0;
    CISImageEx image;
    image.keepAlpha = true;
    return image.SaveBGRA(path, IS_TYPE_PNG_RGBA, pixels, UINT(width), UINT(height)) == IS_ERR_OK ? 1 : 0;
}

int CVistrelDoc::SaveImageJpeg(const CString& path, const BYTE* pixels, int width, int height, int quality, int dpi)
{
    CISImageEx image;
    image.jpegQuality = quality;
    if (dpi > 0) image.SetDPI(dpi);
    // Bad input is turned into an error code instead of an early return, so it ends in the same
    // message as a failed save.
    const UINT error = pixels && width > 0 && height > 0
                           ? image.SaveBGRA(path, IS_TYPE_JPEG, pixels, UINT(width), UINT(height))
                           : UINT(IS_ERR_BADPARAM);
    if (error == IS_ERR_OK) return 1;
    AfxMessageBox(CISImageEx::GetErrorText(error), MB_OK);
    return 0;
}
