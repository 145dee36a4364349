// The object record: how a drawing object travels through project files,
// undo snapshots, the clipboard, library files and packages, and how it
// nests itself for the snapshots of the button states.
//
// The record is one ordered table of items that the writer and the reader
// both walk. Most items are plain numbers or texts at a member's address;
// the few with their own rules are named kinds with explicit code below.
// Sections end with an int32 marker: written 0, and -1 after the last one;
// a reader stops at the first -1 and leaves the rest at what the object
// already holds. Data cut short raises the archive's end-of-file error.

#include "objects/DrawObject.h"
#include "objects/ObjectServices.h"
#include "objects/TextureServices.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Exceptions.h"

#include <cmath>
#include <cstring>

namespace {

// Nested state records deeper than this are damage: a real object nests
// one level (its state looks carry no states of their own).
constexpr int kMaxRecordDepth = 4;
constexpr int kEndOfRecord = -1;
// Box edges and borders beyond this are damage: the box's integer arithmetic
// (edges plus borders, rounding) must stay within int.
constexpr double kMaxBoxCoordinate = double(1 << 28);

void CheckBoxValue(double v)
{
    if (!(std::fabs(v) <= kMaxBoxCoordinate)) AfxThrowArchiveException(CArchiveException::badSchema);
}

// Packs as 32-bit arithmetic does, without signed overflow.
int Packed(int high, int highScale, int low, int lowScale)
{
    return static_cast<int>(uint32_t(high) * uint32_t(highScale) + uint32_t(low) * uint32_t(lowScale));
}

enum class Item {
    Int,      // int32 at the address (also LONG and COLORREF)
    Byte,
    Float,    // 4 raw bytes
    Double,
    Text,
    Marker,   // closes a section
    Bezier,
    Polynome,
    Image,          // an image record
    MainBitmap,     // #12: empty for lens-flare and X-ray objects
    BitmapWidth,    // #27: both sizes follow a stored bitmap
    BevelType,      // above 100 reads as 0
    DropWidth,      // DropWidthD follows it on reading
    LegacyBox,      // one of the four old box ints: written 0, kept for a short record
    FaceName,       // at most 31 characters taken
    States,         // #84..#88
    Package,        // #102..#106
    Lights,
    Sharpening,     // packed PaintLayerDetail x 1000 + PaintLayerSharpen
    BitmapTransform,  // #122..#124
    Reserved,       // written 0, ignored
    Box,            // #169..#173
    WarpGrid,       // #175..#177
    NPRSwitches,    // packed 100 x fill + 10 x pen
    NPRPenColor,    // UseFColor derived from it
    FBFPremultiplied,  // the animated texture is registered after it
    Gradient,
    End,            // written -1, read and not examined
};

using Address = void* (*)(CDrawObject&);

struct RecordItem {
    Item item;
    Address at;  // nullptr for kinds that need no single member
};

#define AT(kind, expr) RecordItem{Item::kind, [](CDrawObject& o) -> void* { return &(o.expr); }}
#define KIND(kind) RecordItem{Item::kind, nullptr}

// One table, in record order; every Marker closes a section.
const RecordItem kRecord[] = {
    // section 1: the base block
    AT(Text, ObjectName), AT(Int, Bump3D), AT(Int, FB), AT(Int, Grain), AT(Int, Hidden), AT(Int, Lock),
    AT(Int, TextureTransp), AT(Int, Transparency), AT(Int, TTLayerTransp), AT(Bezier, Bezier),
    AT(Polynome, Polynome), AT(MainBitmap, Bitmap), AT(Int, BackColor), AT(Int, DropColor), AT(Int, FillColor),
    AT(Text, Text), AT(Text, sTextureName), AT(Text, TranspType), AT(Double, LightDirection[0]),
    AT(Double, LightDirection[1]), AT(Double, LightDirection[2]), AT(Double, TextureScaleX),
    AT(Double, TextureScaleY), AT(Double, TextureAngleX), AT(Double, TextureAngleY), AT(Int, BitmapHeight),
    AT(BitmapWidth, BitmapWidth), AT(Int, EdgeMode), AT(Int, BevelAngle), AT(Int, BevelIntensity),
    AT(BevelType, BevelType), AT(Int, BevelWidth), AT(Int, BitmapAngle), AT(Int, BumpInt),
    AT(Int, GeneratedTexture), AT(Int, DropAngle), AT(Int, DropIntensity), AT(Int, DropOffset),
    AT(Int, DropImageMargin), AT(Int, DropType), AT(DropWidth, DropWidth), AT(Int, GeneratedTextureParams[0]),
    AT(Int, GeneratedTextureParams[1]), AT(Int, GeneratedTextureParams[2]), AT(Int, GradientAngle),
    KIND(LegacyBox) /* height */, KIND(LegacyBox) /* x */, AT(Int, TargetRect[3]) /* height */,
    AT(Int, TargetRect[0]), AT(Int, TargetRect[1]), AT(Int, TargetRect[2]), AT(Int, OpenLineSize),
    AT(Int, TextureShiftX), AT(Int, TextureShiftY), AT(Int, ColorFill), KIND(LegacyBox) /* y */,
    AT(Int, TranspAngle), AT(Int, TransparencyValue), AT(Int, Type), AT(Int, SubType),
    KIND(LegacyBox) /* width */, AT(Int, Font.lfHeight), AT(Int, Font.lfWidth), AT(Int, Font.lfEscapement),
    AT(Int, Font.lfOrientation), AT(Int, Font.lfWeight), AT(Byte, Font.lfItalic), AT(Byte, Font.lfUnderline),
    AT(Byte, Font.lfStrikeOut), AT(Byte, Font.lfCharSet), AT(Byte, Font.lfOutPrecision),
    AT(Byte, Font.lfClipPrecision), AT(Byte, Font.lfQuality), AT(Byte, Font.lfPitchAndFamily), KIND(FaceName),
    AT(Int, TextBold), AT(Int, TextItalic), AT(Int, TextSetting3), AT(Double, TextSize), AT(Int, TextAlign),
    AT(Int, State1On), AT(Int, State2On), AT(Int, SubpicturesOff), KIND(States), AT(Int, CurrentSubpicture),
    KIND(Marker),
    // section 2
    AT(Int, BitmapShared), AT(Int, RotationAngle), AT(Int, TextureMapInt3), AT(Int, TextureMapInt4),
    AT(Int, SpareB), AT(Int, SpareC), AT(Double, DropWidthD), AT(Double, TextureDepth),
    AT(Double, TextureDepthAngle), AT(Int, LensShadow), AT(Int, LensEnvironment), KIND(Package),
    AT(Int, OutlineColor1), AT(Int, OutlineColor2), AT(Int, OutlineColor3), AT(Int, OutlineType),
    AT(Int, OutlineSize), AT(Int, OutlineBlend), AT(Double, OutlineMiddle), AT(Int, OutlineAngle),
    AT(Int, LightsOn), AT(Lights, Lights), KIND(Sharpening), AT(Double, ColorCorrection[0]),
    AT(Double, ColorCorrection[1]), AT(Double, ColorCorrection[2]), AT(Int, SpareA), KIND(BitmapTransform),
    KIND(Marker),
    // section 3
    AT(Int, MixingMode), KIND(Marker),
    // section 4
    AT(Double, BitmapHeightScale), AT(Double, BitmapWidthScale), AT(Int, BitmapRotX), AT(Int, BitmapRotY),
    AT(Int, BitmapRotZ), AT(Double, BitmapDepth), AT(Double, BitmapOffsetX), AT(Double, BitmapOffsetY),
    KIND(Marker),
    // section 5
    AT(Int, GlobalOpacity), AT(Double, TranspStartX), AT(Double, TranspEndX), AT(Double, TranspMiddle),
    AT(Double, TranspStartY), AT(Double, TranspEndY), AT(Double, TranspExtra), AT(Int, TranspInvert),
    AT(Image, TranspMaskImage), KIND(Marker),
    // section 6
    AT(Int, SurfaceStrength), AT(Double, SurfaceScale), AT(Int, SurfaceMode), AT(Text, SurfaceFile),
    AT(Int, PathParts), KIND(Reserved), AT(Int, PaintLayerOn), KIND(Marker),
    // section 7
    AT(Int, LightMapDepth), AT(Double, LightMapScale), AT(Text, LightMapFile), AT(Int, LightMapMode),
    KIND(Marker),
    // section 8
    AT(Float, PerspectiveCorners[0]), AT(Float, PerspectiveCorners[1]), AT(Float, PerspectiveCorners[2]),
    AT(Float, PerspectiveCorners[3]), AT(Float, PerspectiveCorners[4]), AT(Float, PerspectiveCorners[5]),
    AT(Float, PerspectiveCorners[6]), AT(Float, PerspectiveCorners[7]), KIND(Marker),
    // section 9: the box
    KIND(Box), KIND(Marker),
    // section 10: warp grid and painterly settings
    KIND(WarpGrid), KIND(NPRSwitches), AT(Text, NPRPen), AT(Text, NPRPaper), AT(Float, NPRPenStrength),
    AT(Float, NPRFillStrength), AT(Float, NPRPenSize), AT(Int, NPRPaperMode), AT(Int, NPRShakeTexture),
    AT(Int, NPRShakeShadow), AT(Int, NPRShadowPaint), AT(Int, NPRUsePaperShadow),
    AT(NPRPenColor, NPRPenColor), AT(Int, NPRTextOn), AT(Int, NPROverlapEnds), AT(Int, NPRShakeCoef),
    AT(Int, NPRBlurTexture), AT(Int, NPRSpare), AT(Int, m_NPRUseLayertransp), AT(Int, NPRChangeWithSize),
    AT(Int, NPRMultistage), AT(Int, NPRMultiStageCoef), KIND(Marker),
    // section 11
    // The record keeps the crop as left, right, top, bottom; the member as left, top, right, bottom.
    AT(Text, OriginalFile), AT(Int, OriginalCrop[0]), AT(Int, OriginalCrop[2]), AT(Int, OriginalCrop[1]),
    AT(Int, OriginalCrop[3]), AT(Int, OriginalSpare), KIND(Marker),
    // section 12
    AT(Gradient, Gradient), KIND(Marker),
    // sections 13 and 14
    KIND(Reserved), KIND(Marker), KIND(Reserved), KIND(Marker),
    // section 15
    AT(Double, BitmapCrop[0]), AT(Double, BitmapCrop[1]), AT(Double, BitmapCrop[2]), AT(Double, BitmapCrop[3]),
    KIND(Marker),
    // section 16
    AT(Double, SliceRect[0]), AT(Double, SliceRect[1]), AT(Double, SliceRect[2]), AT(Double, SliceRect[3]),
    AT(Double, SliceScale), KIND(Marker),
    // section 17
    AT(Int, AnchorX), AT(Int, AnchorY), KIND(Marker),
    // section 18: animated texture and late settings
    AT(Int, TimelineTrackId), AT(Int, Unselectable), AT(Int, FBFID), AT(Int, FBF_stretchy), AT(Int, FBFLoop),
    AT(Int, FBFReverse), AT(Double, FBFSpeed), KIND(FBFPremultiplied), AT(Int, PathProgress), AT(Int, UseFColor),
    AT(Int, NPRFrameSkip), KIND(End),
};

#undef AT
#undef KIND

static_assert(sizeof(int) == 4 && sizeof(LONG) == 4 && sizeof(COLORREF) == 4, "int32 fields");
static_assert(sizeof(float) == 4, "float fields are their 4 raw bytes");

int& IntAt(const RecordItem& item, CDrawObject& o) { return *static_cast<int*>(item.at(o)); }

class RecordWalker {
public:
    RecordWalker(CDrawObject& object, CArchive& ar, int depth) : o(object), ar(ar), depth(depth)
    {
        if (depth > kMaxRecordDepth) AfxThrowArchiveException(CArchiveException::badSchema);
    }

    void Store()
    {
        if (!o.WarpGrid) o.WarpGridCols = o.WarpGridRows = 0;
        for (const RecordItem& item : kRecord) StoreItem(item);
    }

    void Load(int keepState)
    {
        int legacyIndex = 0;
        bool boxRead = false;
        bool firstMarker = true;
        for (const RecordItem& item : kRecord) {
            if (item.item == Item::LegacyBox) {
                ar >> legacy[legacyIndex++];
                continue;
            }
            if (item.item == Item::Marker) {
                if (firstMarker) DeriveTransparencyHandles();
                firstMarker = false;
                int marker = 0;
                ar >> marker;
                if (marker == kEndOfRecord) break;
                continue;
            }
            if (item.item == Item::Box) boxRead = true;
            LoadItem(item);
        }
        if (!boxRead) {
            for (int v : legacy) CheckBoxValue(v);
            o.Box.Set(legacy[1], legacy[2], legacy[3], legacy[0], o.GetOutlineMargin());
        }
        if (keepState == 0) Finish();
        // Margins and sizing move the edges the record gave: what is stored
        // again must load again.
        for (double v : {o.Box.LeftD, o.Box.TopD, o.Box.RightD, o.Box.BottomD, double(o.Box.Border)}) CheckBoxValue(v);
    }

private:
    // A box too large for the object's image is a damaged record: the caller
    // gets the archive's error, as for any other damage.
    void Finish()
    {
        try {
            o.SetSize(o.GetOuterWidth(), o.GetOuterHeight());
            o.ShowSubpicture(0);
        } catch (CMemoryException* e) {
            e->Delete();
            AfxThrowArchiveException(CArchiveException::badSchema);
        }
    }

    void StoreItem(const RecordItem& item)
    {
        switch (item.item) {
        case Item::Int:
        case Item::BitmapWidth:
        case Item::BevelType:
        case Item::DropWidth:
        case Item::NPRPenColor: ar << IntAt(item, o); break;
        case Item::Byte: ar << *static_cast<BYTE*>(item.at(o)); break;
        case Item::Float: ar.Write(item.at(o), 4); break;
        case Item::Double: ar << *static_cast<double*>(item.at(o)); break;
        case Item::Text: ar << *static_cast<CString*>(item.at(o)); break;
        case Item::Marker:
        case Item::LegacyBox:
        case Item::Reserved: ar << 0; break;
        case Item::End: ar << kEndOfRecord; break;
        case Item::Bezier: o.Bezier.Serialize(ar); break;
        case Item::Polynome: o.Polynome.Serialize(ar); break;
        case Item::Image: static_cast<CDIBSection*>(item.at(o))->Serialize(ar); break;
        case Item::MainBitmap:
            if (o.DropType == EFF_LENSFLARE || o.DropType == EFF_XRAY)
                ar << 1;  // a complete empty image record: the effect makes its own pixels
            else
                o.Bitmap.Serialize(ar);
            break;
        case Item::FaceName: ar << CString(o.Font.lfFaceName); break;
        case Item::States: StoreStates(); break;
        case Item::Package:
            if (o.PackageDataSize > 0 && !o.PackageData) o.PackageDataSize = 0;  // a size without its block
            ar << o.PackageDataSize;
            ar.Write(o.PackageStamp, sizeof o.PackageStamp);
            if (o.PackageDataSize > 0) {
                ar.Write(o.PackageData.get(), static_cast<UINT>(o.PackageDataSize));
                ar << o.PackageExtra1 << o.PackageExtra2;
            }
            break;
        case Item::Lights: o.Lights.Serialize(ar); break;
        case Item::Sharpening: ar << Packed(o.PaintLayerDetail, 1000, o.PaintLayerSharpen, 1); break;
        case Item::BitmapTransform:
            ar << o.BitmapTransformOn;
            if (o.BitmapTransformOn > 0) ar << o.PackageExtra1 << o.PackageExtra2;
            break;
        case Item::Box:
            ar << o.Box.LeftD << o.Box.TopD << o.Box.RightD << o.Box.BottomD << o.Box.Border;
            break;
        case Item::WarpGrid:
            ar << o.WarpGridCols << o.WarpGridRows;
            if (o.WarpGridCols > 0 && o.WarpGridRows > 0)
                ar.Write(o.WarpGrid.get(), static_cast<UINT>(GridBytes(o.WarpGridCols, o.WarpGridRows)));
            break;
        case Item::NPRSwitches: ar << Packed(o.NPR_Fill_on, 100, o.NPR_Pen_on, 10); break;
        case Item::FBFPremultiplied: ar << o.FBFPremultiplied; break;
        case Item::Gradient: o.Gradient.Serialize(ar); break;
        }
    }

    void LoadItem(const RecordItem& item)
    {
        switch (item.item) {
        case Item::Int: ar >> IntAt(item, o); break;
        case Item::Byte: ar >> *static_cast<BYTE*>(item.at(o)); break;
        case Item::Float: ar.ReadExact(item.at(o), 4); break;
        case Item::Double: ar >> *static_cast<double*>(item.at(o)); break;
        case Item::Text: ar >> *static_cast<CString*>(item.at(o)); break;
        case Item::Marker:
        case Item::LegacyBox: break;  // handled by the walk
        case Item::Reserved:
        case Item::End: {
            int ignored = 0;
            ar >> ignored;
            break;
        }
        case Item::Bezier: o.Bezier.Serialize(ar); break;
        case Item::Polynome: o.Polynome.Serialize(ar); break;
        case Item::Image: static_cast<CDIBSection*>(item.at(o))->Serialize(ar); break;
        case Item::MainBitmap: o.Bitmap.Serialize(ar); break;
        case Item::BevelType:
            ar >> o.BevelType;
            if (o.BevelType > BEVEL_SUBPICTURE) o.BevelType = NOBEVEL;  // the document's subpictures are not carried
            break;
        case Item::BitmapWidth:
            ar >> o.BitmapWidth;
            if (!o.Bitmap.IsEmpty()) {
                o.BitmapWidth = o.Bitmap.GetWidth();
                o.BitmapHeight = o.Bitmap.GetHeight();
            }
            break;
        case Item::DropWidth:
            ar >> o.DropWidth;
            o.DropWidthD = o.DropWidth;
            break;
        case Item::FaceName: LoadFaceName(); break;
        case Item::States: LoadStates(); break;
        case Item::Package: LoadPackage(); break;
        case Item::Lights: o.Lights.Serialize(ar); break;
        case Item::Sharpening: {
            int packed = 0;
            ar >> packed;
            o.PaintLayerSharpen = packed > 1000 ? packed % 1000 : packed;
            o.PaintLayerDetail = packed > 1000 ? packed / 1000 : 0;
            break;
        }
        case Item::BitmapTransform:
            ar >> o.BitmapTransformOn;
            if (o.BitmapTransformOn > 0) ar >> o.PackageExtra1 >> o.PackageExtra2;
            break;
        case Item::Box: {
            double left = 0, top = 0, right = 0, bottom = 0;
            int border = 0;
            ar >> left >> top >> right >> bottom >> border;
            for (double v : {left, top, right, bottom, double(border)}) CheckBoxValue(v);
            o.Box.SetD(left, top, right, bottom, border);
            break;
        }
        case Item::WarpGrid: LoadWarpGrid(); break;
        case Item::NPRSwitches: {
            int packed = 0;
            ar >> packed;
            // A negative value is no pair of switches (it would not store back
            // as itself): painterly rendering stays off.
            if (packed < 0) packed = 0;
            o.NPR_Fill_on = packed < 10 ? packed : packed / 100;
            o.NPR_Pen_on = packed < 10 ? packed : (packed % 100) / 10;
            break;
        }
        case Item::NPRPenColor:
            ar >> o.NPRPenColor;
            o.UseFColor = o.NPRPenColor == COLORREF(-2) ? 2 : o.NPRPenColor == COLORREF(-1) ? 1 : 0;
            break;
        case Item::FBFPremultiplied:
            ar >> o.FBFPremultiplied;
            RegisterAnimatedTexture();
            break;
        case Item::Gradient: o.Gradient.Serialize(ar); break;
        }
    }

    static ULONGLONG GridBytes(int cols, int rows) { return ULONGLONG(cols) * ULONGLONG(rows) * 8; }

    bool StatesStored() const { return (o.State1On || o.State2On) && !o.SubpicturesOff; }

    // A state that is on before it was ever shown has no snapshot yet: its
    // record is the current look, which showing it first would have stored.
    void StoreLook(const CDrawObject* look)
    {
        if (look) {
            RecordWalker(const_cast<CDrawObject&>(*look), ar, depth + 1).Store();
            return;
        }
        CDrawObject current;
        current.CopyFrom(&o);
        RecordWalker(current, ar, depth + 1).Store();
    }

    void StoreStates()
    {
        if (o.State1On && !o.SubpicturesOff) StoreLook(o.SubpictureState1.get());
        if (o.State2On && !o.SubpicturesOff) StoreLook(o.SubpictureState2.get());
        if (StatesStored()) {
            ar << (o.SubpictureNormal ? 1 : 0);
            if (o.SubpictureNormal) StoreLook(o.SubpictureNormal.get());
        }
        if (o.State1On || o.State2On) ar << o.SubpictureExtra;
    }

    std::unique_ptr<CDrawObject> LoadLook()
    {
        auto look = std::make_unique<CDrawObject>();
        RecordWalker(*look, ar, depth + 1).Load(0);
        return look;
    }

    void LoadStates()
    {
        if (o.State1On && !o.SubpicturesOff) o.SubpictureState1 = LoadLook();
        if (o.State2On && !o.SubpicturesOff) o.SubpictureState2 = LoadLook();
        if (StatesStored()) {
            int normal = 0;
            ar >> normal;
            if (normal == 1) o.SubpictureNormal = LoadLook();
        }
        if (o.State1On || o.State2On) ar >> o.SubpictureExtra;
    }

    void LoadFaceName()
    {
        CString face;
        ar >> face;
        if (face.GetLength() > LF_FACESIZE - 1) return;  // too long for the font: the face stays
        std::memset(o.Font.lfFaceName, 0, sizeof o.Font.lfFaceName);
        std::memcpy(o.Font.lfFaceName, face.GetString(), sizeof(o.Font.lfFaceName[0]) * face.GetLength());
    }

    void LoadPackage()
    {
        ar >> o.PackageDataSize;
        ar.ReadExact(o.PackageStamp, sizeof o.PackageStamp);
        o.PackageData.reset();
        if (o.PackageDataSize <= 0) return;
        // The size comes from the file: it must fit in what is left before anything is allocated.
        ar.CheckCount(ULONGLONG(o.PackageDataSize), 1);
        o.PackageData.reset(new BYTE[o.PackageDataSize]);
        ar.ReadExact(o.PackageData.get(), size_t(o.PackageDataSize));
        ar >> o.PackageExtra1 >> o.PackageExtra2;
    }

    void LoadWarpGrid()
    {
        ar >> o.WarpGridCols >> o.WarpGridRows;
        o.WarpGrid.reset();
        if (o.WarpGridCols <= 0 || o.WarpGridRows <= 0) return;
        ar.CheckCount(ULONGLONG(o.WarpGridCols) * ULONGLONG(o.WarpGridRows), 8);
        const size_t floats = size_t(o.WarpGridCols) * size_t(o.WarpGridRows) * 2;
        o.WarpGrid.reset(new float[floats]);
        ar.ReadExact(o.WarpGrid.get(), floats * sizeof(float));
    }

    void RegisterAnimatedTexture()
    {
        if (o.FBFID == 0) return;
        o.MissingFilePath.Empty();
        o.FBFID = GetObjectServices().textures->AddFrameFile(o.sTextureName);
        if (o.FBFID != 0) return;
        o.FillColor = 0xFFFFFF;
        o.MissingFile = 1;
        o.MissingFilePath = o.sTextureName;
        o.sTextureName.Empty();
    }

    // Records that end before section 5 still get handles that fit their gradient.
    void DeriveTransparencyHandles()
    {
        if (o.TranspType == _T("Radial.tmb")) {
            o.TranspStartX = 0.5;
            o.TranspEndX = 1.0;
            o.TranspMiddle = 0.5;
            o.TranspStartY = 0.5;
            o.TranspEndY = 0.5;
            o.TranspExtra = 0;
        } else if (o.TranspType == _T("Linear.tmb")) {
            const double a = o.TranspAngle * kObjectAnglePi / 180;
            const double c = 0.5 * std::cos(a), s = 0.5 * std::sin(a);
            o.TranspStartX = 0.5 - c;
            o.TranspEndX = 0.5 + c;
            o.TranspStartY = 0.5 + s;
            o.TranspEndY = 0.5 - s;
            o.TranspMiddle = 0.5;
        }
    }

    CDrawObject& o;
    CArchive& ar;
    int depth;
    int legacy[4]{};  // height, x, y, width in record order
};

} // namespace

void CDrawObject::SerializeObject(CArchive& ar, int keepState)
{
    RecordWalker walker(*this, ar, 0);
    if (ar.IsStoring())
        walker.Store();
    else
        walker.Load(keepState);
}
