/*
 * Loads a painterly style from a preset record and supplies the table that hands its settings on
 * to drawing objects and to the document's defaults. The constructor walks that table to give a
 * new holder its defaults. LoadSavePreset opens the preset file and lets Serialize read the record
 * into a copy, which replaces the holder only after the whole read has succeeded. The table and
 * the record list the settings in different orders, so a new setting needs its own place in each.
 */
#include "effects/NPRDlg.h"

#include "animation/UserDiffData.h"
#include "effects/DefaultPaintStyle.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <iterator>

namespace {

// Takes a member pointer apart into its class and its field type, so that Copy needs only the two
// pointers as arguments. The class is the one that declares the field: a field inherited from a
// base would yield a copier whose first parameter no longer matches the function pointers in
// Setting.
template <auto Member> struct MemberOf;
template <class C, class T, T C::*Member> struct MemberOf<Member> {
    using Class = C;
    using Type = T;
};

// Copies one setting of the holder into the object's or the document's field.
template <auto To, auto From> void Copy(typename MemberOf<To>::Class& target, const CNPRDlg& style)
{
    // The cast goes to the target field's own type, so the two sides need not have the same type.
    target.*To = static_cast<typename MemberOf<To>::Type>(style.*From);
}

// The document keeps four settings in two pairs, out of reach of member pointers.
void PenColorToDocument(CDefaultPaintStyle& s, const CNPRDlg& style) { s.DefaultPaintPair1[0] = style.PenColor; }
void ColorModeToDocument(CDefaultPaintStyle& s, const CNPRDlg& style) { s.DefaultPaintPair1[1] = style.ColorMode; }
void TextFlagsToDocument(CDefaultPaintStyle& s, const CNPRDlg& style) { s.DefaultPaintPair2[0] = style.TextFlags; }
void OverlapToDocument(CDefaultPaintStyle& s, const CNPRDlg& style) { s.DefaultPaintPair2[1] = style.OverlapEnds; }

using D = CDefaultPaintStyle;
using O = CDrawObject;
using S = CNPRDlg;

// Each macro fills the three member pointers of a row in their declared order, int, float, text,
// and leaves two of them null. The constructor relies on that to find the field to set.
#define INT_ROW(member) &S::member, nullptr, nullptr
#define FLOAT_ROW(member) nullptr, &S::member, nullptr
#define TEXT_ROW(member) nullptr, nullptr, &S::member

// Rows initialise Setting by position, so the order of its fields in the header must not change
// alone. The first row has a null object copier, so code that walks the table must test toObject
// before calling it. The text flags default of 5 is 1 + 4, text and readable text.
const CNPRDlg::Setting kSettings[] = {
    {"paint style on", S::HALF_BOTH, INT_ROW(PaintOn), 0, nullptr, Copy<&D::DefaultPaintMode, &S::PaintOn>},
    {"pen texture", S::HALF_PEN, TEXT_ROW(PenTexture), 0,
      Copy<&O::NPRPen, &S::PenTexture>, Copy<&D::DefaultBrushName, &S::PenTexture>},
    {"paper texture", S::HALF_FILL, TEXT_ROW(PaperTexture), 0,
      Copy<&O::NPRPaper, &S::PaperTexture>, Copy<&D::DefaultPaperName, &S::PaperTexture>},
    {"pen colour", S::HALF_PEN, INT_ROW(PenColor), 0, Copy<&O::NPRPenColor, &S::PenColor>, PenColorToDocument},
    {"colour mode", S::HALF_PEN, INT_ROW(ColorMode), 0, Copy<&O::UseFColor, &S::ColorMode>, ColorModeToDocument},
    {"overlap ends", S::HALF_PEN, INT_ROW(OverlapEnds), 0,
      Copy<&O::NPROverlapEnds, &S::OverlapEnds>, OverlapToDocument},
    {"pen strength", S::HALF_PEN, FLOAT_ROW(PenStrength), 1.0,
      Copy<&O::NPRPenStrength, &S::PenStrength>, Copy<&D::DefaultPaintFloat1, &S::PenStrength>},
    {"fill strength", S::HALF_FILL, FLOAT_ROW(FillStrength), 1.0,
      Copy<&O::NPRFillStrength, &S::FillStrength>, Copy<&D::DefaultPaintFloat2, &S::FillStrength>},
    {"pen size", S::HALF_PEN, FLOAT_ROW(PenSize), 1.0,
      Copy<&O::NPRPenSize, &S::PenSize>, Copy<&D::DefaultPaintFloat3, &S::PenSize>},
    {"paper mode", S::HALF_FILL, INT_ROW(PaperMode), 0,
      Copy<&O::NPRPaperMode, &S::PaperMode>, Copy<&D::DefaultPaintInt1, &S::PaperMode>},
    {"shake texture", S::HALF_FILL, INT_ROW(ShakeTexture), 0,
      Copy<&O::NPRShakeTexture, &S::ShakeTexture>, Copy<&D::DefaultPaintInt2, &S::ShakeTexture>},
    {"shake shadow", S::HALF_FILL, INT_ROW(ShakeShadow), 0,
      Copy<&O::NPRShakeShadow, &S::ShakeShadow>, Copy<&D::DefaultPaintInt3, &S::ShakeShadow>},
    {"use paper shadow", S::HALF_FILL, INT_ROW(UsePaperShadow), 0,
      Copy<&O::NPRUsePaperShadow, &S::UsePaperShadow>, Copy<&D::DefaultPaintInt5, &S::UsePaperShadow>},
    {"shadow paint", S::HALF_FILL, INT_ROW(ShadowPaint), 0,
      Copy<&O::NPRShadowPaint, &S::ShadowPaint>, Copy<&D::DefaultPaintInt4, &S::ShadowPaint>},
    {"text flags", S::HALF_FILL, INT_ROW(TextFlags), 5, Copy<&O::NPRTextOn, &S::TextFlags>, TextFlagsToDocument},
    {"shake coefficient", S::HALF_FILL, INT_ROW(ShakeCoef), 100,
      Copy<&O::NPRShakeCoef, &S::ShakeCoef>, Copy<&D::DefaultPaintInt6, &S::ShakeCoef>},
    {"blur texture", S::HALF_FILL, INT_ROW(BlurTexture), 0,
      Copy<&O::NPRBlurTexture, &S::BlurTexture>, Copy<&D::DefaultPaintInt7, &S::BlurTexture>},
    {"use layer transparency", S::HALF_PEN, INT_ROW(UseLayerTransp), 0,
      Copy<&O::m_NPRUseLayertransp, &S::UseLayerTransp>, Copy<&D::DefaultPaintInt9, &S::UseLayerTransp>},
    {"change with size", S::HALF_PEN, INT_ROW(ChangeWithSize), 0,
      Copy<&O::NPRChangeWithSize, &S::ChangeWithSize>, Copy<&D::DefaultPaintInt10, &S::ChangeWithSize>},
    {"multistage", S::HALF_PEN, INT_ROW(Multistage), 0,
      Copy<&O::NPRMultistage, &S::Multistage>, Copy<&D::DefaultPaintInt11, &S::Multistage>},
    {"multistage coefficient", S::HALF_PEN, INT_ROW(MultistageCoef), 0,
      Copy<&O::NPRMultiStageCoef, &S::MultistageCoef>, Copy<&D::DefaultPaintInt12, &S::MultistageCoef>},
    {"spare value", S::HALF_FILL, INT_ROW(Spare), 0,
      Copy<&O::NPRSpare, &S::Spare>, Copy<&D::DefaultPaintInt8, &S::Spare>},
};

#undef INT_ROW
#undef FLOAT_ROW
#undef TEXT_ROW

// Marker 22 of the record: this value ends a record of the older layout.
constexpr int kOlderLayoutEnd = -1;

} // namespace

const CNPRDlg::Setting* CNPRDlg::Settings(int* count)
{
    // A null count is accepted from a caller that needs only the rows. The array is static, so the
    // returned pointer stays valid.
    if (count) *count = static_cast<int>(std::size(kSettings));
    return kSettings;
}

CNPRDlg::CNPRDlg()
{
    // The int and float members have no initialisers in the class, so one without a row would
    // start with an indeterminate value. byDefault is a double shared by both number types; the
    // defaults in use, such as 100 for ShakeCoef and 1.0 for PenSize, survive the casts exactly.
    for (const Setting& row : kSettings) {
        if (row.intMember) this->*row.intMember = static_cast<int>(row.byDefault);
        if (row.floatMember) this->*row.floatMember = static_cast<float>(row.byDefault);
        if (row.textMember) (this->*row.textMember).Empty();
    }
}

int CNPRDlg::ColorModeOf(int penColor)
{
    return penColor == -1 ? 1 : penColor == -2 ? 2 : 0;
}

// The order of the reads is the file format: moving, adding or dropping one shifts every value
// after it.
void CNPRDlg::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) return;
    ar >> PaintOn;
    // The record of a switched-off style ends after its first value. The other settings keep what
    // the holder had, also through LoadSavePreset, whose copy starts from the present holder.
    if (PaintOn == 0) return;
    ar >> PenTexture >> PenColor;
    // Derived for records of the older layout, which end without a mode of their own: a PenColor
    // of -2 gives mode 2, an ordinary colour gives 0.
    ColorMode = ColorModeOf(PenColor);
    ar >> OverlapEnds >> PenStrength >> FillStrength >> PenSize >> PaperTexture >> PaperMode >> ShakeTexture >>
        ShakeShadow >> UsePaperShadow >> ShadowPaint >> TextFlags >> ShakeCoef >> BlurTexture >> Spare >>
        UseLayerTransp >> ChangeWithSize >> Multistage >> MultistageCoef;
    int marker = 0;
    ar >> marker;
    if (marker == kOlderLayoutEnd) return;
    int closing = 0;
    // The stored mode replaces the derived one. The value of closing is not used, but it belongs
    // to the record: a file that ends before it still raises the archive's exception and fails the
    // load.
    ar >> ColorMode >> closing;
}

int CNPRDlg::LoadSavePreset(int flag, const CString& path)
{
    if (flag != 1 || path.IsEmpty() || !FileExists(path)) return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return 0;
    // A record cut short must not leave half a style behind: the view applies
    // whatever the holder carries to every object of the drawing.
    CNPRDlg read(*this);
    // The archive is built, read and closed inside the try, so an exception from any of these
    // steps skips the assignment to *this below.
    try {
        CArchive ar(&file, CArchive::load, 4096);
        read.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        // The exception arrives as a pointer that the catcher must release, and Delete does that.
        e->Delete();
        return 0;
    }
    *this = read;
    return 1;
}

CString CNPRDlg::FindPresetFile(const CString& name)
{
    return CUserDiffData(u"Vistrel5", u"NPR\\Presets").FindFile(name);
}
