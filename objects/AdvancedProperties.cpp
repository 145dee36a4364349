#include "objects/AdvancedProperties.h"

#include "objects/DrawObjectMembers.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using D = CAdvancedProperties;
using Kind = KitPropertyKind;

const VsDialogTemplate& AdvancedTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 260, 300, u"Advanced Properties", nullptr, 0,
                           {}};
        d.items = {
            VsLText(u"This is mostly for internal purposes.\nDon't change stuff if you are not sure.", D::IDC_WARNING,
                    7, 7, 246, 18),
            VsLText(u"", D::IDC_PLACEHOLDER, 7, 28, 246, 244),
            VsDefPushButton(u"OK", IDOK, 149, 279, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 203, 279, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(AdvancedTemplate());

// A list's named values; a name without a value counts on from the one before.
using Names = std::vector<std::pair<const char16_t*, int>>;

Names Sequence(std::initializer_list<const char16_t*> names, int first = 0)
{
    Names out;
    for (const char16_t* name : names)
        out.emplace_back(name, first++);
    return out;
}

const Names& TypeNames()
{
    static const Names n = Sequence({u"OBJ_SQUARE", u"OBJ_BEZIER", u"OBJ_TEXT", u"OBJ_BITMAPC", u"OBJ_POLYNOME", u"5", u"6"});
    return n;
}
const Names& SubTypeNames()
{
    static const Names n = Sequence({u"0", u"OBJ_POLYNOME_TEXT", u"2"});
    return n;
}
const Names& MixingNames()
{
    static const Names n = Sequence({u"MODE_NORMAL", u"MODE_MULTIPLY", u"MODE_DIFFERENCE", u"MODE_SCREEN",
                                     u"MODE_OVERLAY", u"MODE_DARKEN", u"MODE_LIGHTEN", u"MODE_HARDLIGHT",
                                     u"MODE_SOFTLIGHT", u"MODE_IFLIGHTER", u"MODE_IFDARKER", u"MODE_NEGATIVE",
                                     u"MODE_TINT", u"MODE_COLORIZE"});
    return n;
}
const Names& BevelNames()
{
    static const Names n = Sequence(
        {u"NOBEVEL", u"SMOOTH", u"FLAT", u"FRAMED", u"RANDNOISE", u"SAUCER", u"FRAME", u"BEVEL_OUTLINE", u"BEVEL_BUMP",
         u"BEVEL_FEATHER", u"SMOOTH+WARP", u"SMOOTH_HILITE", u"BEVEL_3DBALL", u"BEVEL_EXTRUDE", u"BEVEL_EXTRUDEBAR",
         u"BEVEL_MOTIONS", u"BEVEL_BACKLIGHT", u"BEVEL_BACKLIGHTZOOM", u"BEVEL_BACKLIGHTOUTLN",
         u"BEVEL_BACKLIGHTBLURRR", u"BEVEL_LINEWASH", u"BEVEL_SMOOTHH", u"BEVEL_SMOOTHV", u"BEVEL_TWIRL"});
    return n;
}
const Names& DropNames()
{
    static const Names n = [] {
        Names out = Sequence({u"NO_EFFECT", u"EFF_NORMALDROP", u"EFF_SUNSHADOW", u"EFF_GLOW", u"EFF_HALO",
                              u"EFF_INSET", u"EFF_CUTOUT", u"EFF_INSETCUTOUT", u"EFF_KNOCKOUT", u"EFF_DROPGRAD",
                              u"EFF_SPARKLE", u"EFF_MAGNIF", u"EFF_MAGNIFCON", u"EFF_MAGNIFREV", u"EFF_RIPPLE",
                              u"EFF_MINIFYING", u"EFF_SPECIALLENS", u"EFF_BORDERLENS", u"EFF_BORDERLENSREV",
                              u"EFF_DEFOCUS", u"EFF_LENSFLARE", u"EFF_XRAY"});
        out.emplace_back(u"EFF_HAZE", 40);
        return out;
    }();
    return n;
}
const Names& PaperNames()
{
    static const Names n = Sequence({u"COLORWASH", u"TEMPERA", u"WATERCOLOR", u"ACRYLIC", u"CHALK", u"OIL", u"GOUACHE",
                                     u"PENCIL", u"SMEARPENCIL", u"PENCILCOL", u"SMEARPENCILCOL", u"DARKEN",
                                     u"HARDLIGHT", u"SOFTLIGHT", u"OVERLAY", u"DESATURATE", u"COLOREDINK"});
    return n;
}

enum ItemRule : unsigned {
    kReadBack = 0,
    kReadOnly = 1u << 0,     // shown, never read back
    kShownOnly = 1u << 1,    // editable, never read back
    kDecidesLast = 1u << 2,  // read after every other item
};

struct GridItem {
    const char* label;  // the member's label in the member table, also the caption
    Kind kind;
    unsigned rule;
    const Names* names;
};

struct GridGroup {
    const char16_t* caption;
    const char16_t* description;
    std::vector<GridItem> items;
};

const std::vector<GridGroup>& Groups()
{
    static const std::vector<GridGroup> groups = {
        {u"Object Type", nullptr,
         {{"Type", Kind::Enum, kReadOnly, &TypeNames()},
          {"SubType", Kind::Enum, kReadOnly, &SubTypeNames()},
          {"Lock", Kind::Bool, kReadBack, nullptr},
          {"Unselectable", Kind::Bool, kReadBack, nullptr}}},
        {u"Color", nullptr,
         {{"FillColor", Kind::Color, kReadBack, nullptr},
          {"BackColor", Kind::Color, kReadBack, nullptr},
          {"sTextureName", Kind::Text, kReadBack, nullptr},
          {"Color Fill", Kind::Number, kReadBack, nullptr},
          {"GradientAngle", Kind::Number, kReadBack, nullptr},
          {"OpenLineSize", Kind::Number, kReadBack, nullptr},
          {"Grain", Kind::Bool, kReadBack, nullptr},
          {"F-B", Kind::Bool, kReadBack, nullptr},
          // Shown again under Transparency; this one decides.
          {"TextureTransp", Kind::Bool, kDecidesLast, nullptr},
          {"Bump3D", Kind::Bool, kReadBack, nullptr},
          {"BumpInt", Kind::Number, kReadBack, nullptr}}},
        {u"Layers", nullptr,
         {{"GlobalOpacity", Kind::Number, kReadBack, nullptr}, {"MixingMode", Kind::Enum, kReadBack, &MixingNames()}}},
        {u"Transparency", nullptr,
         {{"Transparency", Kind::Bool, kReadBack, nullptr},
          {"TranspType", Kind::Text, kReadBack, nullptr},
          {"TextureTransp", Kind::Bool, kReadBack, nullptr},
          {"TransparencyValue", Kind::Number, kReadBack, nullptr},
          {"TranspAngle", Kind::Number, kReadBack, nullptr},
          {"TTLayerTransp", Kind::Bool, kReadBack, nullptr}}},
        {u"Bevel", nullptr,
         {{"BevelType", Kind::Enum, kReadBack, &BevelNames()},
          {"BevelWidth", Kind::Number, kReadBack, nullptr},
          {"BevelIntensity", Kind::Number, kReadBack, nullptr},
          {"BevelAngle", Kind::Number, kReadBack, nullptr}}},
        {u"Effect", nullptr,
         {{"DropType", Kind::Enum, kReadBack, &DropNames()},
          {"DropWidth", Kind::Number, kReadBack, nullptr},
          {"DropIntensity", Kind::Number, kReadBack, nullptr},
          {"DropOffset", Kind::Number, kReadBack, nullptr},
          {"DropAngle", Kind::Number, kReadBack, nullptr},
          {"DropColor", Kind::Color, kReadBack, nullptr}}},
        {u"NPR Settings", u"Settings for NPR",
         {{"NPR_Pen_on", Kind::Number, kReadBack, nullptr},
          {"NPR_Fill_on", Kind::Number, kReadBack, nullptr},
          {"NPRPen", Kind::Text, kReadBack, nullptr},
          {"NPRPaper", Kind::Text, kReadBack, nullptr},
          {"NPRPenStrength", Kind::Double, kShownOnly, nullptr},
          {"NPRFillStrength", Kind::Double, kShownOnly, nullptr},
          {"NPRPenSize", Kind::Double, kShownOnly, nullptr},
          // The list below shows the same member and, read after it, decides.
          {"NPRPaperMode", Kind::Number, kReadBack, nullptr},
          {"NPRPaperMode", Kind::Enum, kReadBack, &PaperNames()},
          {"NPRShakeTexture", Kind::Bool, kReadBack, nullptr},
          {"NPRShakeShadow", Kind::Bool, kReadBack, nullptr},
          {"NPRShadowPaint", Kind::Bool, kReadBack, nullptr},
          {"NPRUsePaperShadow", Kind::Bool, kReadBack, nullptr},
          {"NPROverlapEnds", Kind::Bool, kReadBack, nullptr},
          {"NPRPenColor", Kind::Color, kReadBack, nullptr},
          {"UseFColor", Kind::Number, kReadBack, nullptr},
          {"NPRTextOn", Kind::Number, kReadBack, nullptr},
          {"NPRShakeCoef", Kind::Number, kReadBack, nullptr},
          {"NPRFrameSkip", Kind::Number, kReadBack, nullptr},
          {"NPRBlurTexture", Kind::Number, kReadBack, nullptr},
          {"m_NPRUseLayertransp", Kind::Bool, kReadBack, nullptr},
          {"NPRChangeWithSize", Kind::Bool, kReadBack, nullptr},
          {"NPRMultistage", Kind::Bool, kReadBack, nullptr},
          {"NPRMultiStageCoef", Kind::Number, kReadBack, nullptr}}},
        {u"FBF Animation Settings", nullptr,
         {{"FBF ID", Kind::Number, kReadOnly, nullptr},
          {"FBF_stretchy", Kind::Bool, kReadBack, nullptr},
          {"FBFLoop", Kind::Bool, kReadBack, nullptr},
          {"FBFReverse", Kind::Bool, kReadBack, nullptr},
          {"FBFPremultiplied", Kind::Number, kReadBack, nullptr},
          {"FBFSpeed", Kind::Double, kReadBack, nullptr}}},
    };
    return groups;
}

// The members ApplyTo writes, by their labels.
constexpr const char* kAppliedMembers[] = {
    "NPR_Fill_on", "NPR_Pen_on", "NPRPen", "NPRPaper", "NPRPaperMode", "NPRShakeTexture", "NPRShakeShadow",
    "NPRShadowPaint", "NPRUsePaperShadow", "NPRPenColor", "UseFColor", "NPRFrameSkip", "NPRTextOn", "NPROverlapEnds",
    "NPRShakeCoef", "NPRBlurTexture", "m_NPRUseLayertransp", "NPRChangeWithSize", "NPRMultistage",
    "NPRMultiStageCoef", "GlobalOpacity", "MixingMode", "Transparency", "TextureTransp", "TransparencyValue",
    "TranspType", "TranspAngle", "TTLayerTransp", "BevelType", "BevelWidth", "BevelIntensity", "BevelAngle",
    "DropType", "DropWidth", "DropIntensity", "DropOffset", "DropAngle", "DropColor", "Lock", "Unselectable",
    "FillColor", "BackColor", "sTextureName", "GradientAngle", "OpenLineSize", "Grain", "F-B", "Bump3D", "BumpInt",
    "Color Fill", "FBF_stretchy", "FBFLoop", "FBFReverse", "FBFPremultiplied", "FBFSpeed",
};

void ShowValue(CKitPropertyGridItem& item, const CDrawObjectMember& member, const CDrawObject& object)
{
    if (item.GetKind() == Kind::Text) {
        item.SetText(member.getText(object));
        return;
    }
    const double value = member.getNumber(object, 0);
    switch (item.GetKind()) {
    case Kind::Bool: item.SetBool(value != 0); break;
    case Kind::Color: item.SetColor(static_cast<COLORREF>(value)); break;
    case Kind::Double: item.SetDouble(value); break;
    default: item.SetNumber(static_cast<long long>(value)); break;
    }
}

void ReadValue(const CKitPropertyGridItem& item, const CDrawObjectMember& member, CDrawObject& object)
{
    switch (item.GetKind()) {
    case Kind::Text: member.setText(object, item.GetText()); break;
    case Kind::Bool: member.setNumber(object, 0, item.GetBool() ? 1 : 0); break;
    case Kind::Color: member.setNumber(object, 0, item.GetColor()); break;
    case Kind::Double: member.setNumber(object, 0, item.GetDouble()); break;
    default: member.setNumber(object, 0, static_cast<double>(item.GetNumber())); break;
    }
}

CString Caption(const char* label) { return CString::FromUtf8(label); }

}  // namespace

CAdvancedProperties::CAdvancedProperties(CWnd* parent) : CDialogEx(&AdvancedTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

void CAdvancedProperties::SetObject(const CDrawObject* object)
{
    if (object)
        m_object.CopyFrom(object);
}

void CAdvancedProperties::ApplyTo(CDrawObject* target) const
{
    if (!target)
        return;
    for (const char* label : kAppliedMembers) {
        if (const CDrawObjectMember* member = FindDrawObjectMember(label))
            member->copy(*target, m_object);
    }
}

void CAdvancedProperties::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IDC_PLACEHOLDER, m_placeholder);
}

BOOL CAdvancedProperties::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CRect rect;
    m_placeholder.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_placeholder.ShowWindow(SW_HIDE);
    if (!m_grid.Create(rect, this, IDC_GRID))
        return TRUE;
    m_grid.SetTheme(kGridTheme);
    FillGrid();
    return TRUE;
}

void CAdvancedProperties::FillGrid()
{
    for (const GridGroup& group : Groups()) {
        CKitPropertyGridItem* category = m_grid.AddCategory(group.caption);
        if (group.description)
            category->SetDescription(group.description);
        for (const GridItem& entry : group.items) {
            const CDrawObjectMember* member = FindDrawObjectMember(entry.label);
            if (!member)
                continue;
            CKitPropertyGridItem* item = category->AddChild(entry.kind, Caption(entry.label));
            if (entry.names) {
                for (const auto& [name, value] : *entry.names)
                    item->AddConstraint(name, value);
            }
            ShowValue(*item, *member, m_object);
            item->SetReadOnly((entry.rule & kReadOnly) != 0);
        }
        category->Expand();
    }
}

void CAdvancedProperties::ReadBack()
{
    if (!m_grid.GetCategoryCount())
        return;
    for (const unsigned pass : {0u, unsigned(kDecidesLast)}) {
        int groupIndex = 0;
        for (const GridGroup& group : Groups()) {
            CKitPropertyGridItem* category = m_grid.GetCategory(groupIndex++);
            int child = 0;
            for (const GridItem& entry : group.items) {
                const CDrawObjectMember* member = FindDrawObjectMember(entry.label);
                if (!member)
                    continue;
                CKitPropertyGridItem* item = category ? category->GetChild(child++) : nullptr;
                if (!item || (entry.rule & (kReadOnly | kShownOnly)) || (entry.rule & kDecidesLast) != pass)
                    continue;
                ReadValue(*item, *member, m_object);
            }
        }
    }
}

void CAdvancedProperties::OnOK()
{
    m_grid.EndEdit(TRUE);
    ReadBack();
    EndDialog(IDOK);
}
