/*
 * Holds the fixed tables that describe the appearance panel and the four lookups that hand them
 * out. A row names its setting by a string, and FindAppearanceSetting turns that string into the
 * accessors that read or write the object's field, so a row never touches the object itself. The
 * tables are constant and live as long as the program, so callers may keep the returned pointers
 * and must not free them. A row's setting string has to match a member name in kSettings exactly,
 * or the lookup returns null.
 */
#include "library/UniversalPropDlgPages.h"

#include "controls/MultiControl.h"
#include "objects/DrawObject.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The overload is picked by the member's declared type, which lets one macro serve int, colour,
// float and double members. Each takes a non-const reference, so a member of another type, such as
// bool, does not compile until it gets an overload.
void Store(int& field, double v)
{
    field = MultiInt(v);
}

// Colours are 0x00BBGGRR; the pen colour also holds -1 and -2 as its own codes.
void Store(COLORREF& field, double v)
{
    // NaN fails both comparisons below and would reach the cast to long long, which is undefined
    // for it.
    if (std::isnan(v))
        v = 0;
    // Values above 32 bits are capped and fractions are cut, so 255.9 becomes 255. A field holding
    // 0xFFFFFFFF is read as 4294967295.0, which equals the limit and does not exceed it, so it is
    // stored back unchanged.
    field = v < 0 ? static_cast<COLORREF>(MultiInt(v)) : v > 4294967295.0 ? 0xFFFFFFFFu : static_cast<COLORREF>(static_cast<long long>(v));
}

void Store(float& field, double v)
{
    field = static_cast<float>(v);
}

void Store(double& field, double v)
{
    field = v;
}

// The member name is also the lookup key, so renaming a member means renaming it in the rows too.
// The lambdas capture nothing and therefore convert to plain function pointers.
#define NUMBER(field)                                                                                                  \
    AppearanceSetting                                                                                                  \
    {                                                                                                                  \
        #field, [](const CDrawObject& o) { return static_cast<double>(o.field); },                                    \
            [](CDrawObject& o, double v) { Store(o.field, v); }, nullptr, nullptr                                      \
    }
// Fills only the text accessors. The numeric ones stay null, so IsText() has to be checked before
// get or set is called.
#define TEXT(field)                                                                                                    \
    AppearanceSetting                                                                                                  \
    {                                                                                                                  \
        #field, nullptr, nullptr, [](const CDrawObject& o) { return o.field; },                                       \
            [](CDrawObject& o, const CString& v) { o.field = v; }                                                      \
    }

// The settings the panel reads, writes and copies, in this order.
const AppearanceSetting kSettings[] = {
    TEXT(sTextureName),       NUMBER(FillColor),      NUMBER(BackColor),       NUMBER(ColorFill),
    NUMBER(GradientAngle),    TEXT(TranspType),       NUMBER(TransparencyValue), NUMBER(TranspInvert),
    NUMBER(MixingMode),       NUMBER(GlobalOpacity),  NUMBER(PathProgress),    NUMBER(DropType),
    NUMBER(DropColor),        NUMBER(DropWidthD),     NUMBER(DropWidth),       NUMBER(DropIntensity),
    NUMBER(DropOffset),       NUMBER(DropAngle),      NUMBER(BevelType),       NUMBER(BevelWidth),
    NUMBER(BevelIntensity),   NUMBER(BevelAngle),     NUMBER(NPR_Pen_on),      NUMBER(NPRPenStrength),
    NUMBER(NPRPenSize),       NUMBER(NPRPenColor),    NUMBER(UseFColor),       NUMBER(NPR_Fill_on),
    NUMBER(NPRFillStrength),  NUMBER(NPRShakeTexture), NUMBER(NPRShakeCoef),   NUMBER(NPRFrameSkip),
    NUMBER(NPRBlurTexture),
};

#undef NUMBER
#undef TEXT

// Tag numbers start at 2, so a lane's place in kLanes is its tag minus 2: kColorLane, 5, is index
// 3, "Color Lane".
enum Lane { kNoLane = 0, kColorLane = 5, kOpacityLane = 6, kEffectLane = 7 };

constexpr PropRow Title(const char16_t* label, int lane)
{
    return {label, 2, 0, 1, lane, nullptr, PropRowRule::None, nullptr, 1, nullptr, nullptr};
}
// With a scale, maximum is in the units shown, not in those stored.
constexpr PropRow Slider(const char16_t* label, double maximum, const char* setting, double scale = 1)
{
    return {label, 0, 0, maximum, kNoLane, setting, PropRowRule::Plain, nullptr, scale, nullptr, nullptr};
}
constexpr PropRow Row(const char16_t* label, int kind, double maximum, const char* setting)
{
    return {label, kind, 0, maximum, kNoLane, setting, PropRowRule::Plain, nullptr, 1, nullptr, nullptr};
}
constexpr PropRow Colour(const char16_t* label, const char* setting)
{
    return Row(label, 4, 0xFFFFFF, setting);
}
// The label is empty and the range is 0 to 0, because the choices come from entries. flatName
// matters only to TextureList rows and kinds only to LensList rows.
constexpr PropRow List(const char16_t* const* entries, const char* setting, PropRowRule rule = PropRowRule::Plain,
                       const char16_t* flatName = nullptr, const int* kinds = nullptr)
{
    return {u"", 8, 0, 0, kNoLane, setting, rule, entries, 1, flatName, kinds};
}

// The rule for texture lists turns an entry into a stored name, so "Linear" stands for
// "Linear.tmb"; rewording an entry changes which name it matches.
const char16_t* const kTranspEntries[] = {u"Flat Transparency", u"Linear", u"Bilinear", u"Radial", u"Burst",
                                          u"Custom", nullptr};
const char16_t* const kFillEntries[] = {u"Flat Fill", u"Linear Gradient", u"Radial Gradient", u"Burst Gradient",
                                        u"Custom", nullptr};
const char16_t* const kBlendEntries[] = {u"Normal",     u"Multiply",   u"Difference", u"Screen",   u"Overlay",
                                         u"Darken",     u"Lighten",    u"Hard Light", u"Soft Light", u"If Lighter",
                                         u"If Darker",  u"Negative",   u"Tint",       u"Colorize", nullptr};
// Positions 0 to 9 are the effect kinds themselves. Position 10 is kLensesEntry, a jump to the
// lens page, and must not be stored as a kind, since kind 10 is the lens "Sparkle".
const char16_t* const kShadowEntries[] = {u"No Effect", u"Drop Shadow",    u"Sun Shadow", u"Glow",
                                          u"Halo",      u"Inset",          u"Cutout",     u"Inset + Cutout",
                                          u"Knock Out", u"Drop Gradient",  u"<LENSES>",   nullptr};
const char16_t* const kLensEntries[] = {u"No Lens",        u"Magnifying Glass", u"Concave Glass",   u"Upside Down Lens",
                                        u"Ripple Glass",   u"Fish Eye Lens",    u"Glass Sphere",    u"Thick Border",
                                        u"Thick Center",   u"RGB Defocus Lens", u"Sparkle",         u"Lens Flare (Slow!)",
                                        u"<SHADOWS>",      nullptr};
// Runs parallel to kLensEntries, because positions and kinds differ: position 1, "Magnifying
// Glass", is kind 11, while position 10, "Sparkle", is kind 10. The -1 sits at kShadowsEntry, 12.
// Add or move an entry in both arrays together.
const int kLensKinds[] = {0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 10, 20, -1};
// A plain list, so the position is the stored BevelType: 13 is "Extrude". New entries belong
// before the null at the end, or existing objects would show another bevel.
const char16_t* const kBevelEntries[] = {
    u"No Bevel",      u"Smooth",        u"Flat",           u"Framed",      u"Rand Noise",         u"Saucer",
    u"Frame",         u"Outline",       u"Bump",           u"Feather",     u"Smooth+Warp",        u"Smooth HiLite",
    u"3D ball",       u"Extrude",       u"Extrude Bar",    u"Motions",     u"Backlight",          u"Backlight Zoom",
    u"Backlight Outline", u"Backlight Blurrr", u"Linewash", u"Smooth H",   u"Smooth V",           nullptr};
const char16_t* const kShimmerEntries[] = {u"No Edge Shimmer",
                                           u"Every Frame (Fast Flutter)",
                                           u"1/2 Rate Fast Shimmer",
                                           u"1/3 Rate Medium Shimmer",
                                           u"1/4 Rate Slower Shimmer",
                                           u"1/5 Rate Slow Shimmer",
                                           nullptr};

// The paint style's switch: the first part clears bit 0, the second sets it, the third toggles the lock bit.
const char16_t kSwitchLabel[] = u"OFF|ON|Lock";

const PropRow kTransparency[] = {
    Title(u"Transparency", kOpacityLane),
    List(kTranspEntries, "TranspType", PropRowRule::TextureList, u"Flat.tmb"),
    Slider(u"Transparency", 255, "TransparencyValue"),
    Row(u"Negative", 1, 1, "TranspInvert"),
};
const PropRow kBevel[] = {
    Title(u"Bevel", kEffectLane),
    List(kBevelEntries, "BevelType"),
    Slider(u"Width", 30, "BevelWidth"),
    Slider(u"Intensity", 100, "BevelIntensity"),
    Slider(u"Angle", 360, "BevelAngle"),
};
// The Width row edits DropWidthD. DropWidth is a setting of its own that is copied with the others
// but has no row here.
const PropRow kShadow[] = {
    Title(u"Shadows Effect", kEffectLane),
    List(kShadowEntries, "DropType", PropRowRule::ShadowList),
    Colour(u"Color", "DropColor"),
    Slider(u"Width", 6, "DropWidthD"),
    Slider(u"Intensity", 255, "DropIntensity"),
    Slider(u"Offset", 25, "DropOffset"),
    Slider(u"Angle", 360, "DropAngle"),
};
const PropRow kColour[] = {
    Title(u"Color/Gradient", kColorLane),
    List(kFillEntries, "sTextureName", PropRowRule::TextureList, u"No Texture.bmp"),
    Colour(u"Fill Color", "FillColor"),
    Colour(u"Back Color", "BackColor"),
    Slider(u"Color Fill", 255, "ColorFill"),
    Slider(u"Gradient Angle", 360, "GradientAngle"),
};
// With scale 10, 45.5 in the Completion row is stored as 455, and the maximum of 100 as 1000.
const PropRow kBlending[] = {
    Title(u"Blending Mode", kOpacityLane),
    List(kBlendEntries, "MixingMode"),
    Slider(u"Global Opacity", 255, "GlobalOpacity"),
    Title(u"Node Path/Text", kOpacityLane),
    // Completion is stored in tenths of a percent.
    Slider(u"Completion %", 100, "PathProgress", 10),
};
// Edits the same DropType as the shadow page, so an object has either a shadow effect or a lens,
// and choosing one replaces the other.
const PropRow kLens[] = {
    Title(u"Lens Effect", kEffectLane),
    List(kLensEntries, "DropType", PropRowRule::LensList, nullptr, kLensKinds),
    {u"Lenses affect objects under them", 10, 0, 0, kNoLane, nullptr, PropRowRule::None, nullptr, 1, nullptr, nullptr},
};
const PropRow kPen[] = {
    Row(kSwitchLabel, 27, 4, "NPR_Pen_on"),       Title(u"Paint Style Pen", kNoLane),
    Slider(u"Pen Hardness", 1, "NPRPenStrength"), Slider(u"Pen Thickness", 1, "NPRPenSize"),
    Colour(u"Pen Color", "NPRPenColor"),          Row(u"Pen|Fill|Dark", 24, 2, "UseFColor"),
};
// The Uneven Edges row is written out in full because Slider() would give it the Plain rule, and
// this row also depends on a flag.
const PropRow kFill[] = {
    Row(kSwitchLabel, 27, 4, "NPR_Fill_on"),
    Title(u"Paint Style Fill", kNoLane),
    Slider(u"Fill Color Thinning", 2, "NPRFillStrength"),
    {u"Uneven Edges", 0, 0, 100, kNoLane, "NPRShakeCoef", PropRowRule::UnevenEdges, nullptr, 1, nullptr, nullptr},
    List(kShimmerEntries, "NPRFrameSkip"),
    Slider(u"Fill Smear", 30, "NPRBlurTexture"),
};

// Page numbers are keys, not indexes: there is no page 7, so 8 and 9 are the seventh and eighth
// elements. The row counts are taken from the arrays and follow them when rows are added.
const PropPage kPages[] = {
    {1, kTransparency, static_cast<int>(std::size(kTransparency))},
    {2, kBevel, static_cast<int>(std::size(kBevel))},
    {3, kShadow, static_cast<int>(std::size(kShadow))},
    {4, kColour, static_cast<int>(std::size(kColour))},
    {5, kBlending, static_cast<int>(std::size(kBlending))},
    {6, kLens, static_cast<int>(std::size(kLens))},
    {8, kPen, static_cast<int>(std::size(kPen))},
    {9, kFill, static_cast<int>(std::size(kFill))},
};

const PropLane kLanes[] = {
    {u"Motion Lane", 0xF99C41},  {u"Size Lane", 0xF4547C},    {u"Transformation Lane", 0xFF00EE},
    {u"Color Lane", 0x474DFB},   {u"Opacity Lane", 0x0087F7}, {u"Effect Lane", 0x13DBFF},
};

}  // namespace

const AppearanceSetting* AppearanceSettings(size_t& count)
{
    count = std::size(kSettings);
    return kSettings;
}

// Compares the exact spelling, including case. A null name gives null, so the setting of a title
// row can be passed in directly; strcmp must not receive it.
const AppearanceSetting* FindAppearanceSetting(const char* name)
{
    if (!name)
        return nullptr;
    for (const AppearanceSetting& setting : kSettings) {
        if (std::strcmp(setting.name, name) == 0)
            return &setting;
    }
    return nullptr;
}

// Searches by page number, so 0 and 7 give null like other unknown numbers.
const PropPage* FindPropPage(int page)
{
    for (const PropPage& p : kPages) {
        if (p.page == page)
            return &p;
    }
    return nullptr;
}

const PropLane* PropLanes(size_t& count)
{
    count = std::size(kLanes);
    return kLanes;
}
