/*
 * Shows the members of a drawing object in a property grid and works on a private copy, m_object.
 * SetObject fills the copy, OnInitDialog builds the grid from it, OnOK reads the edited rows back
 * into it, and ApplyTo then copies a fixed list of members to a target object. The table in
 * Groups() drives both filling and reading back, and the two must walk it in the same order
 * because rows are found again by position. Labels tie each row to its entry in the member table,
 * which does the actual reading and writing.
 */
#include "objects/AdvancedProperties.h"

#include "objects/DrawObjectMembers.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using D = CAdvancedProperties;
using Kind = KitPropertyKind;

// Built on the first call and kept for the program's life, so the registration below and the
// constructor can both take its address whatever the order of static initialisation.
const VsDialogTemplate& AdvancedTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 260, 300, u"Advanced Properties", nullptr, 0,
                           {}};
        // The empty IDC_PLACEHOLDER text only reserves the area for the grid, which OnInitDialog
        // creates over it; resize this item to resize the grid.
        d.items = {
            VsLText(u"This is mostly for internal purposes.\nChange a value only if you know what it does.",
                    D::IDC_WARNING, 7, 7, 246, 18),
            VsLText(u"", D::IDC_PLACEHOLDER, 7, 28, 246, 244),
            VsDefPushButton(u"OK", IDOK, 149, 279, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 203, 279, 50, 14),
        };
        return d;
    }();
    return t;
}

// Constructed during static initialisation, before any dialog of this class is opened from normal
// program code.
const VsDialogTemplateRegistration registration(AdvancedTemplate());

// A list's named values; a name without a value counts on from the one before.
using Names = std::vector<std::pair<const char16_t*, int>>;

// Numbers the names upwards from first, so {"Shape", "Curve"} becomes Shape 0 and Curve 1. The
// order of a list is therefore its meaning, and a name put in the middle shifts the value of each
// one after it.
Names Sequence(std::initializer_list<const char16_t*> names, int first = 0)
{
    Names out;
    for (const char16_t* name : names)
        out.emplace_back(name, first++);
    return out;
}

const Names& TypeNames()
{
    static const Names n = Sequence({u"Shape", u"Curve", u"Text", u"Bitmap", u"Path", u"Kind 5", u"Kind 6"});
    return n;
}
const Names& SubTypeNames()
{
    static const Names n = Sequence({u"Plain", u"Text on a Path", u"Variant 2"});
    return n;
}
// The same modes in the same order as the panel's blending list, 0 "Normal" to 13 "Colorize",
// since both edit MixingMode. A new mode needs the same position in both.
const Names& MixingNames()
{
    static const Names n =
        Sequence({u"Normal", u"Multiply", u"Difference", u"Screen", u"Overlay", u"Darken", u"Lighten", u"Hard Light",
                  u"Soft Light", u"If Lighter", u"If Darker", u"Negative", u"Tint", u"Colorize"});
    return n;
}
// Positions 0 to 22 match the panel's bevel list, with some names worded differently; "Twirl", 23,
// is offered only here.
const Names& BevelNames()
{
    static const Names n = Sequence({u"No Bevel",
                                     u"Smooth",
                                     u"Flat",
                                     u"Framed",
                                     u"Random Noise",
                                     u"Saucer",
                                     u"Frame",
                                     u"Outline",
                                     u"Bump",
                                     u"Feather",
                                     u"Smooth and Warp",
                                     u"Smooth Highlight",
                                     u"3D Ball",
                                     u"Extrude",
                                     u"Extrude Bar",
                                     u"Motions",
                                     u"Back Light",
                                     u"Back Light Zoom",
                                     u"Back Light Outline",
                                     u"Back Light Blur",
                                     u"Line Wash",
                                     u"Smooth Horizontal",
                                     u"Smooth Vertical",
                                     u"Twirl"});
    return n;
}
// Shadows and lenses share one number range here, since both are stored in DropType; the panel
// splits them over two pages.
const Names& DropNames()
{
    static const Names n = [] {
        Names out = Sequence({u"No Effect",     u"Drop Shadow",
                              u"Sun Shadow",    u"Glow",
                              u"Halo",          u"Inset",
                              u"Cutout",        u"Inset and Cutout",
                              u"Knock Out",     u"Drop Gradient",
                              u"Sparkle",       u"Magnifying Glass",
                              u"Concave Glass", u"Upside Down Lens",
                              u"Ripple Glass",  u"Fish Eye Lens",
                              u"Glass Sphere",  u"Thick Border",
                              u"Thick Center",  u"RGB Defocus Lens",
                              u"Lens Flare",    u"X-Ray"});
        // The sequence ends with "X-Ray" at 21, so Haze gets its value explicitly rather than
        // counting on to 22.
        out.emplace_back(u"Haze", 40);
        return out;
    }();
    return n;
}
const Names& PaperNames()
{
    static const Names n =
        Sequence({u"Color Wash", u"Tempera", u"Watercolor", u"Acrylic", u"Chalk", u"Oil", u"Gouache", u"Pencil",
                  u"Smeared Pencil", u"Colored Pencil", u"Smeared Colored Pencil", u"Darken", u"Hard Light",
                  u"Soft Light", u"Overlay", u"Desaturate", u"Colored Ink"});
    return n;
}

// Single bits that can be combined; kReadBack is the absence of them all.
enum ItemRule : unsigned {
    kReadBack = 0,
    kReadOnly = 1u << 0,     // shown, never read back
    kShownOnly = 1u << 1,    // editable, never read back
    kDecidesLast = 1u << 2,  // read after every other item
};

// The label is the key into the member table and must match it exactly, while the caption may be
// reworded freely. names is set for Enum rows only and points to one of the static lists above,
// which outlive the grid.
struct GridItem {
    const char* label;        // the member's label in the member table
    const char16_t* caption;  // what the grid shows: the label in words a person knows
    Kind kind;
    unsigned rule;
    const Names* names;
};

struct GridGroup {
    const char16_t* caption;
    const char16_t* description;
    std::vector<GridItem> items;
};

// The order of the items matters twice: it gives each row its child index in the grid, and where
// two rows show the same member, the one read later wins. A new row that can be edited also needs
// its label in kAppliedMembers, or the change stays in the dialog's copy.
const std::vector<GridGroup>& Groups()
{
    static const std::vector<GridGroup> groups = {
        {u"Object Type",
         nullptr,
         {{"Type", u"Object Kind", Kind::Enum, kReadOnly, &TypeNames()},
          {"SubType", u"Variant", Kind::Enum, kReadOnly, &SubTypeNames()},
          {"Lock", u"Locked", Kind::Bool, kReadBack, nullptr},
          {"Unselectable", u"Cannot Be Selected", Kind::Bool, kReadBack, nullptr}}},
        {u"Color",
         nullptr,
         {{"FillColor", u"Fill Color", Kind::Color, kReadBack, nullptr},
          {"BackColor", u"Back Color", Kind::Color, kReadBack, nullptr},
          {"sTextureName", u"Texture", Kind::Text, kReadBack, nullptr},
          {"Color Fill", u"Color Fill Amount", Kind::Number, kReadBack, nullptr},
          {"GradientAngle", u"Gradient Angle", Kind::Number, kReadBack, nullptr},
          {"OpenLineSize", u"Open Line Width", Kind::Number, kReadBack, nullptr},
          {"Grain", u"Grain", Kind::Bool, kReadBack, nullptr},
          {"F-B", u"Fill to Back Color", Kind::Bool, kReadBack, nullptr},
          // Shown again under Transparency; this one decides.
          {"TextureTransp", u"Texture Transparency", Kind::Bool, kDecidesLast, nullptr},
          {"Bump3D", u"3D Bump", Kind::Bool, kReadBack, nullptr},
          {"BumpInt", u"Bump Intensity", Kind::Number, kReadBack, nullptr}}},
        {u"Layers",
         nullptr,
         {{"GlobalOpacity", u"Opacity", Kind::Number, kReadBack, nullptr},
          {"MixingMode", u"Blending Mode", Kind::Enum, kReadBack, &MixingNames()}}},
        {u"Transparency",
         nullptr,
         {{"Transparency", u"Transparency", Kind::Bool, kReadBack, nullptr},
          {"TranspType", u"Transparency Kind", Kind::Text, kReadBack, nullptr},
          {"TextureTransp", u"Texture Transparency", Kind::Bool, kReadBack, nullptr},
          {"TransparencyValue", u"Transparency Amount", Kind::Number, kReadBack, nullptr},
          {"TranspAngle", u"Transparency Angle", Kind::Number, kReadBack, nullptr},
          {"TTLayerTransp", u"Layer Transparency", Kind::Bool, kReadBack, nullptr}}},
        {u"Bevel",
         nullptr,
         {{"BevelType", u"Bevel Kind", Kind::Enum, kReadBack, &BevelNames()},
          {"BevelWidth", u"Bevel Width", Kind::Number, kReadBack, nullptr},
          {"BevelIntensity", u"Bevel Intensity", Kind::Number, kReadBack, nullptr},
          {"BevelAngle", u"Bevel Angle", Kind::Number, kReadBack, nullptr}}},
        {u"Effect",
         nullptr,
         {{"DropType", u"Shadow or Lens", Kind::Enum, kReadBack, &DropNames()},
          {"DropWidth", u"Shadow Width", Kind::Number, kReadBack, nullptr},
          {"DropIntensity", u"Shadow Intensity", Kind::Number, kReadBack, nullptr},
          {"DropOffset", u"Shadow Distance", Kind::Number, kReadBack, nullptr},
          {"DropAngle", u"Shadow Angle", Kind::Number, kReadBack, nullptr},
          {"DropColor", u"Shadow Color", Kind::Color, kReadBack, nullptr}}},
        {u"Paint Style",
         u"How the object is painted as if by hand",
         {{"NPR_Pen_on", u"Pen On", Kind::Number, kReadBack, nullptr},
          {"NPR_Fill_on", u"Fill On", Kind::Number, kReadBack, nullptr},
          {"NPRPen", u"Pen", Kind::Text, kReadBack, nullptr},
          {"NPRPaper", u"Paper", Kind::Text, kReadBack, nullptr},
          {"NPRPenStrength", u"Pen Hardness", Kind::Double, kShownOnly, nullptr},
          {"NPRFillStrength", u"Fill Color Thinning", Kind::Double, kShownOnly, nullptr},
          {"NPRPenSize", u"Pen Thickness", Kind::Double, kShownOnly, nullptr},
          // The list below shows the same member and, read after it, decides.
          {"NPRPaperMode", u"Paper Mode", Kind::Number, kReadBack, nullptr},
          {"NPRPaperMode", u"Paper Mode", Kind::Enum, kReadBack, &PaperNames()},
          {"NPRShakeTexture", u"Shake Texture", Kind::Bool, kReadBack, nullptr},
          {"NPRShakeShadow", u"Shake Shadow", Kind::Bool, kReadBack, nullptr},
          {"NPRShadowPaint", u"Paint Shadow", Kind::Bool, kReadBack, nullptr},
          {"NPRUsePaperShadow", u"Paper Shadow", Kind::Bool, kReadBack, nullptr},
          {"NPROverlapEnds", u"Overlap Stroke Ends", Kind::Bool, kReadBack, nullptr},
          {"NPRPenColor", u"Pen Color", Kind::Color, kReadBack, nullptr},
          {"UseFColor", u"Pen Coloring", Kind::Number, kReadBack, nullptr},
          {"NPRTextOn", u"Paint Text", Kind::Number, kReadBack, nullptr},
          {"NPRShakeCoef", u"Shake Amount", Kind::Number, kReadBack, nullptr},
          {"NPRFrameSkip", u"Frames Between Shakes", Kind::Number, kReadBack, nullptr},
          {"NPRBlurTexture", u"Fill Smear", Kind::Number, kReadBack, nullptr},
          {"m_NPRUseLayertransp", u"Use Layer Transparency", Kind::Bool, kReadBack, nullptr},
          {"NPRChangeWithSize", u"Change with Size", Kind::Bool, kReadBack, nullptr},
          {"NPRMultistage", u"Several Stages", Kind::Bool, kReadBack, nullptr},
          {"NPRMultiStageCoef", u"Stage Amount", Kind::Number, kReadBack, nullptr}}},
        {u"Frame File Animation",
         nullptr,
         {{"FBF ID", u"Frame File Number", Kind::Number, kReadOnly, nullptr},
          {"FBF_stretchy", u"Stretch to Object Size", Kind::Bool, kReadBack, nullptr},
          {"FBFLoop", u"Loop", Kind::Bool, kReadBack, nullptr},
          {"FBFReverse", u"Reverse", Kind::Bool, kReadBack, nullptr},
          {"FBFPremultiplied", u"Premultiplied", Kind::Number, kReadBack, nullptr},
          {"FBFSpeed", u"Speed", Kind::Double, kReadBack, nullptr}}},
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

// The row's kind, not the member, decides how the value is shown, so a Text row needs a member
// with a text getter and the other kinds need a numeric one.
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
    // Covers Number and Enum. The cast cuts fractions, so 2.7 is shown as 2, and a row that is
    // read back would then store 2; members with fractions need Kind::Double.
    default: item.SetNumber(static_cast<long long>(value)); break;
    }
}

// The counterpart of ShowValue; both switches must treat a kind alike, or a value would change
// without being edited.
void ReadValue(const CKitPropertyGridItem& item, const CDrawObjectMember& member, CDrawObject& object)
{
    switch (item.GetKind()) {
    case Kind::Text: member.setText(object, item.GetText()); break;
    // Only 0 or 1 is written, so a member that held 2 comes back as 1 even if the row was not
    // touched.
    case Kind::Bool: member.setNumber(object, 0, item.GetBool() ? 1 : 0); break;
    case Kind::Color: member.setNumber(object, 0, item.GetColor()); break;
    case Kind::Double: member.setNumber(object, 0, item.GetDouble()); break;
    default: member.setNumber(object, 0, static_cast<double>(item.GetNumber())); break;
    }
}

}  // namespace

CAdvancedProperties::CAdvancedProperties(CWnd* parent) : CDialogEx(&AdvancedTemplate(), parent)
{
    // The base constructor is given a template rather than a resource number, so the number is set
    // here.
    m_nIDTemplate = IDD;
}

// Call this before the dialog opens, because the grid is filled from the copy once, in
// OnInitDialog. With null the copy keeps its earlier contents.
void CAdvancedProperties::SetObject(const CDrawObject* object)
{
    if (object)
        m_object.CopyFrom(object);
}

// Copies member by member instead of the whole object, so whatever is not listed stays as the
// target has it. That includes the read-only rows "Type", "SubType" and "FBF ID" and the three
// kShownOnly rows. The listed members are written whether or not the user changed them, so the
// target takes on the values of the object given to SetObject.
void CAdvancedProperties::ApplyTo(CDrawObject* target) const
{
    if (!target)
        return;
    for (const char* label : kAppliedMembers) {
        // A label that the member table does not know is skipped without notice.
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
    // Must come first: the base class runs DoDataExchange, which attaches m_placeholder to its
    // window. Until then there is no rectangle to ask for.
    CDialogEx::OnInitDialog();
    CRect rect;
    m_placeholder.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&rect);
    m_placeholder.ShowWindow(SW_HIDE);
    // Without a grid the dialog still opens. ReadBack then finds no categories and leaves the copy
    // unchanged.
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
            // An entry without a member gets no row at all, so the child indexes count only the
            // entries that were found. ReadBack repeats this test for the same reason.
            const CDrawObjectMember* member = FindDrawObjectMember(entry.label);
            if (!member)
                continue;
            CKitPropertyGridItem* item = category->AddChild(entry.kind, entry.caption);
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
    // No categories means FillGrid never ran, so there is nothing to read.
    if (!m_grid.GetCategoryCount())
        return;
    // Two passes over the same table: the first takes the ordinary rows, the second only those
    // marked kDecidesLast. "TextureTransp" appears under Color and again under Transparency; in
    // table order the later row would win, but the second pass lets the Color row overwrite it.
    for (const unsigned pass : {0u, unsigned(kDecidesLast)}) {
        int groupIndex = 0;
        for (const GridGroup& group : Groups()) {
            CKitPropertyGridItem* category = m_grid.GetCategory(groupIndex++);
            int child = 0;
            for (const GridItem& entry : group.items) {
                const CDrawObjectMember* member = FindDrawObjectMember(entry.label);
                if (!member)
                    continue;
                // The index advances for every entry that has a member, before the rules are
                // looked at, because read-only rows occupy a place too. With all members found
                // under "Object Type", "Type" and "SubType" take 0 and 1, so "Lock" is child 2.
                // Skipping them before the increment would read the wrong row into "Lock".
                CKitPropertyGridItem* item = category ? category->GetChild(child++) : nullptr;
                // Masking the rule with kDecidesLast gives either 0 or the bit itself, which is
                // compared with the current pass, so a row is read in exactly one of the two.
                if (!item || (entry.rule & (kReadOnly | kShownOnly)) || (entry.rule & kDecidesLast) != pass)
                    continue;
                ReadValue(*item, *member, m_object);
            }
        }
    }
}

void CAdvancedProperties::OnOK()
{
    // A cell may still be open for editing when OK is pressed, so the edit is ended before the
    // rows are read.
    m_grid.EndEdit(TRUE);
    ReadBack();
    // Comes after ReadBack, so the copy is already up to date when the caller sees IDOK and calls
    // ApplyTo.
    EndDialog(IDOK);
}
