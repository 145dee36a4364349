// Writes the factory styles and library objects into a program folder at
// build time: for each tab of the styles pane its ".sty" items
// ("Styles/<tab folder>/"), the paint-style presets with their brushes and
// papers ("NPR/"), the annotation objects of the object library
// ("Objects/Arrows", "Objects/User", "Objects/Misc") as ".obj" items, each
// with its ".tmb" thumbnail. Items go through the program's own style and
// object writers, exactly as "Add to Styles" and "Add to Library" write
// them, and thumbnails are rendered by the program's own renderer. Every
// definition here is our own.
//
// Usage: make_factory_library <program folder>

#include "animation/LibraryPaths.h"
#include "document/ObjectThumbnail.h"
#include "document/VistrelDoc.h"
#include "library/StyleRecord.h"
#include "library/TextureBankSource.h"
#include "objects/DrawObject.h"
#include "platform/framework/Paths.h"
#include "tools/factory/FactoryObjects.h"
#include "tools/factory/FactoryPaintStyles.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The ground a style's thumbnail shows its effect on.
enum class Ground { Tab, Dark };

// The fill of the shape bevels and shadows are shown on.
constexpr COLORREF kShownFill = RGB(60, 130, 215);

// One row of the table in Styles(). The rows are filled by position, so the field order here is
// part of the table: a row that gives only the last field must still spell out the two before it,
// as "Flat Edge" does with Ground::Tab and kShownFill ahead of its 32.
struct StyleItem {
    const char* file;
    // Changes a fresh round shape into one carrying the effect. WriteStyles runs it once per item,
    // on a shape used for nothing else, so a setter need not undo what another left behind.
    std::function<void(CDrawObject&)> set;
    // Tab: the tab's own (checks; for bevels and shadows a light one).
    Ground ground = Ground::Tab;
    // Read only for the bevel and shadow tabs, where the thumbnail's shape is refilled. On the
    // other tabs the colour comes from the setter itself.
    COLORREF shownFill = kShownFill;
    // For a bevel whose edge looks like its neighbours' on the round sample
    // (a thin ring at list size): the width it gets on a square, whose
    // straight sides show its profile. 0: the round sample.
    int squareBevel = 0;
};

// The items of one tab. The tab number decides what MakeStyleObject is asked for and how the
// thumbnail is drawn; the folder is the name below "Styles/".
struct StyleTabItems {
    int tab;
    const char* folder;
    // Each file name is also the item's name on disk, for the style and its thumbnail alike, so
    // two rows of one tab with the same name would write over each other.
    std::vector<StyleItem> items;
};

// Sets the texture name, both colours and the angle together, so no part of the gradient depends
// on what the shape had before.
void Gradient(CDrawObject& o, const char16_t* kind, COLORREF a, COLORREF b, int angle)
{
    o.sTextureName = kind;
    o.FillColor = a;
    o.BackColor = b;
    o.GradientAngle = angle;
}

void Flat(CDrawObject& o, COLORREF c)
{
    // The texture name is cleared as well as the colour set, so the fill does not keep a texture
    // from an earlier call. BackColor and GradientAngle stay as they were.
    o.sTextureName = u"";
    o.FillColor = c;
}

// The two points are given as fractions of the shape: 0, 0.5 to 1, 0.5 runs from the left edge to
// the right one at half height, and 0.5, 0.5 to 1, 0.5 from the centre outwards. Flat kinds get
// the points too, so every field has a known value.
void Transp(CDrawObject& o, const char16_t* kind, int strength, double sx, double sy, double ex, double ey, int invert = 0)
{
    o.TranspType = kind;
    o.TransparencyValue = strength;
    o.TranspStartX = sx;
    o.TranspStartY = sy;
    o.TranspEndX = ex;
    o.TranspEndY = ey;
    o.TranspInvert = invert;
}

// Fields set here are apart from those of Flat, Gradient, Transp and Drop, so a combined style may
// call these in whichever order reads best. Lights is the exception: it calls Bevel itself.
void Bevel(CDrawObject& o, int type, int width, int intensity = 75)
{
    o.BevelType = type;
    o.BevelWidth = width;
    o.BevelIntensity = intensity;
}

void Drop(CDrawObject& o, int type, COLORREF colour, int offset, double blur, int intensity, int angle = 45)
{
    o.DropType = type;
    o.DropColor = colour;
    o.DropOffset = offset;
    o.DropWidthD = blur;
    // The blur is kept twice, as a fraction and as a whole number, and the two must be changed
    // together. The cast cuts off the fraction; the blurs in the table are whole, so nothing is
    // lost there.
    o.DropWidth = int(blur);
    o.DropIntensity = intensity;
    o.DropAngle = angle;
}

// The azimuths in the table are radians: 1.57 is a quarter turn, used for the light from above,
// and 2.36 is three eighths, for the one from the top left. The directional rows leave x and y at
// the middle; the spot and point rows place them.
CSurfaceLightItem Light(int type, COLORREF colour, double intensity, double azimuth, double elevation, double x = 0.5,
                        double y = 0.5)
{
    CSurfaceLightItem light;
    light.type = type;
    light.color = colour;
    light.intensity = intensity;
    light.azimuth = azimuth;
    light.elevation = elevation;
    light.x = x;
    light.y = y;
    return light;
}

// Sets a whole lit look, not just the lights: it replaces the fill and the bevel as well, so a
// fill or bevel meant to differ has to be set after this call.
void Lights(CDrawObject& o, std::vector<CSurfaceLightItem> lights, double ambient = 0.35, double specular = 0.9)
{
    o.FillColor = RGB(170, 170, 175);
    // The 0 stands in for the default intensity of 75, so the shape gets a smooth bevel 14 wide
    // whose own intensity is nil.
    Bevel(o, SMOOTH, 14, 0);
    o.LightsOn = 1;
    // The list replaces the lights the object had and does not add to them. It arrives by value,
    // so moving it costs no second copy.
    o.Lights.lights = std::move(lights);
    o.Lights.ambient = ambient;
    o.Lights.specular = specular;
}

std::vector<StyleTabItems> Styles()
{
    using L = CSurfaceLightItem;
    // A table kept one item a line.
    // clang-format off
    return {
        {kStyleTabColor, "Texture",
         {
             {"Flat Coral", [](CDrawObject& o) { Flat(o, RGB(240, 112, 96)); }},
             {"Flat Sea", [](CDrawObject& o) { Flat(o, RGB(38, 120, 160)); }},
             {"Flat Sand", [](CDrawObject& o) { Flat(o, RGB(232, 206, 150)); }},
             {"Flat Moss", [](CDrawObject& o) { Flat(o, RGB(96, 140, 72)); }},
             {"Flat Slate", [](CDrawObject& o) { Flat(o, RGB(60, 66, 82)); }},
             {"Sky Gradient", [](CDrawObject& o) { Gradient(o, u"Linear Gradient.tmb", RGB(40, 110, 220), RGB(180, 225, 255), 90); }},
             {"Sunset Gradient", [](CDrawObject& o) { Gradient(o, u"Linear Gradient.tmb", RGB(250, 90, 60), RGB(255, 210, 90), 90); }},
             {"Mint Gradient", [](CDrawObject& o) { Gradient(o, u"Linear Gradient.tmb", RGB(20, 150, 120), RGB(200, 250, 220), 45); }},
             {"Plum Radial", [](CDrawObject& o) { Gradient(o, u"Radial Gradient.tmb", RGB(250, 200, 240), RGB(110, 30, 100), 0); }},
             {"Gold Radial", [](CDrawObject& o) { Gradient(o, u"Radial Gradient.tmb", RGB(255, 240, 170), RGB(190, 130, 20), 0); }},
             {"Steel Burst", [](CDrawObject& o) { Gradient(o, u"Burst Gradient.tmb", RGB(230, 235, 240), RGB(90, 100, 115), 0); }},
         }},
        {kStyleTabTransp, "Transp",
         {
             {"Quarter See-Through", [](CDrawObject& o) { Transp(o, u"Flat.tmb", 64, 0, 0.5, 1, 0.5); }},
             {"Half See-Through", [](CDrawObject& o) { Transp(o, u"Flat.tmb", 128, 0, 0.5, 1, 0.5); }},
             {"Mostly See-Through", [](CDrawObject& o) { Transp(o, u"Flat.tmb", 200, 0, 0.5, 1, 0.5); }},
             {"Fade Right", [](CDrawObject& o) { Transp(o, u"Linear.tmb", 255, 0, 0.5, 1, 0.5); }},
             {"Fade Down", [](CDrawObject& o) { Transp(o, u"Linear.tmb", 255, 0.5, 0, 0.5, 1); }},
             {"Fade Both Ends", [](CDrawObject& o) { Transp(o, u"Bilinear.tmb", 255, 0.5, 0.5, 1, 0.5); }},
             {"Soft Spot", [](CDrawObject& o) { Transp(o, u"Radial.tmb", 255, 0.5, 0.5, 1, 0.5); }},
             {"Open Centre", [](CDrawObject& o) { Transp(o, u"Radial.tmb", 255, 0.5, 0.5, 1, 0.5, 1); }},
             {"Burst Fade", [](CDrawObject& o) { Transp(o, u"Burst.tmb", 255, 0.5, 0.5, 1, 0.5); }},
         }},
        {kStyleTabBevel, "Bevel",
         {
             {"Smooth", [](CDrawObject& o) { Bevel(o, SMOOTH, 12); }},
             {"Flat Edge", [](CDrawObject& o) { Bevel(o, FLAT, 8); }, Ground::Tab, kShownFill, 32},
             {"Framed", [](CDrawObject& o) { Bevel(o, FRAMED, 8); }, Ground::Tab, kShownFill, 32},
             {"Rough", [](CDrawObject& o) { Bevel(o, RANDNOISE, 10); }},
             {"Saucer", [](CDrawObject& o) { Bevel(o, SAUCER, 12); }},
             {"Frame", [](CDrawObject& o) { Bevel(o, FRAME, 8); }, Ground::Tab, kShownFill, 32},
             {"Outline Ridge", [](CDrawObject& o) { Bevel(o, BEVEL_OUTLINE, 6); }},
             {"Bump", [](CDrawObject& o) { Bevel(o, BEVEL_BUMP, 12); }},
             // Its soft edge fades to what lies below: a contrasting ground shows it.
             {"Feather", [](CDrawObject& o) { Bevel(o, BEVEL_FEATHER, 10); }, Ground::Dark, RGB(250, 250, 250)},
             {"Highlight", [](CDrawObject& o) { Bevel(o, SMOOTH_HILITE, 14); }},
             {"Ball", [](CDrawObject& o) { Bevel(o, BEVEL_3DBALL, 20); }},
             {"Extrude", [](CDrawObject& o) { Bevel(o, BEVEL_EXTRUDE, 10); }},
             // Rays of light from behind: they read on a dark ground, and rays of
             // 12 were too short to see on any object.
             {"Back Light", [](CDrawObject& o) { Bevel(o, BEVEL_BACKLIGHT, 30); }, Ground::Dark, RGB(255, 200, 60)},
         }},
        {kStyleTabEffect, "Shadow",
         {
             {"Soft Shadow", [](CDrawObject& o) { Drop(o, EFF_NORMALDROP, RGB(0, 0, 0), 5, 5, 160); }},
             {"Hard Shadow", [](CDrawObject& o) { Drop(o, EFF_NORMALDROP, RGB(0, 0, 0), 4, 1, 220); }},
             {"Long Shadow", [](CDrawObject& o) { Drop(o, EFF_NORMALDROP, RGB(40, 40, 60), 12, 6, 140); }},
             {"Sun Shadow", [](CDrawObject& o) { Drop(o, EFF_SUNSHADOW, RGB(0, 0, 0), 8, 4, 150); }},
             // Light around the shape: it shows on a dark ground.
             {"Warm Glow", [](CDrawObject& o) { Drop(o, EFF_GLOW, RGB(255, 190, 40), 0, 8, 230); }, Ground::Dark},
             {"Blue Glow", [](CDrawObject& o) { Drop(o, EFF_GLOW, RGB(40, 150, 255), 0, 8, 230); }, Ground::Dark, RGB(240, 240, 240)},
             {"Halo", [](CDrawObject& o) { Drop(o, EFF_HALO, RGB(255, 255, 255), 0, 6, 230); }, Ground::Dark},
             {"Inset", [](CDrawObject& o) { Drop(o, EFF_INSET, RGB(0, 0, 0), 4, 3, 180); }},
             {"Cut Out", [](CDrawObject& o) { Drop(o, EFF_CUTOUT, RGB(0, 0, 0), 4, 3, 180); }},
             {"Graded Shadow", [](CDrawObject& o) { Drop(o, EFF_DROPGRAD, RGB(0, 0, 0), 8, 4, 160); }},
         }},
        {kStyleTabStyle, "Lib1",
         {
             {"Glossy Button", [](CDrawObject& o) {
                  // Combined styles stack the setters. Each one writes its own group of fields, so
                  // the bevel and the shadow leave the gradient as it was set.
                  Gradient(o, u"Linear Gradient.tmb", RGB(20, 90, 200), RGB(120, 190, 255), 90);
                  Bevel(o, SMOOTH_HILITE, 14);
                  Drop(o, EFF_NORMALDROP, RGB(0, 0, 0), 4, 4, 140);
              }},
             {"Sticker", [](CDrawObject& o) {
                  Flat(o, RGB(250, 210, 40));
                  // Intensity 60 here, below the 75 that the other bevels of this tab take by
                  // default.
                  Bevel(o, FRAME, 5, 60);
                  Drop(o, EFF_NORMALDROP, RGB(0, 0, 0), 3, 3, 120);
              }},
             {"Neon Outline", [](CDrawObject& o) {
                  Flat(o, RGB(255, 60, 200));
                  // The last 1 inverts the radial run from the centre to the right edge, with the
                  // same values as "Open Centre" on the transparency tab.
                  Transp(o, u"Radial.tmb", 255, 0.5, 0.5, 1, 0.5, 1);
                  Drop(o, EFF_GLOW, RGB(255, 80, 220), 0, 8, 240);
              }},
             {"Paper Note", [](CDrawObject& o) {
                  Flat(o, RGB(255, 240, 140));
                  Drop(o, EFF_SUNSHADOW, RGB(60, 50, 0), 6, 4, 120);
              }},
             {"Brushed Metal", [](CDrawObject& o) {
                  Gradient(o, u"Linear Gradient.tmb", RGB(120, 125, 135), RGB(230, 232, 236), 120);
                  Bevel(o, FLAT, 6);
              }},
             {"Glass Bead", [](CDrawObject& o) {
                  Gradient(o, u"Radial Gradient.tmb", RGB(220, 250, 255), RGB(30, 140, 170), 0);
                  // A flat transparency of 80 lies between the 64 and 128 of the first two rows of
                  // the transparency tab.
                  Transp(o, u"Flat.tmb", 80, 0, 0.5, 1, 0.5);
                  Bevel(o, BEVEL_3DBALL, 20);
              }},
             {"Pressed Stamp", [](CDrawObject& o) {
                  Flat(o, RGB(180, 40, 40));
                  Drop(o, EFF_INSET, RGB(0, 0, 0), 3, 2, 200);
              }},
             {"Candy", [](CDrawObject& o) {
                  Gradient(o, u"Linear Gradient.tmb", RGB(255, 80, 120), RGB(255, 190, 210), 90);
                  Bevel(o, BEVEL_BUMP, 12);
                  Drop(o, EFF_NORMALDROP, RGB(120, 0, 40), 4, 4, 120);
              }},
             {"Gold Medal", [](CDrawObject& o) {
                  Gradient(o, u"Radial Gradient.tmb", RGB(255, 240, 160), RGB(180, 120, 10), 0);
                  Bevel(o, SAUCER, 12);
                  Drop(o, EFF_NORMALDROP, RGB(0, 0, 0), 3, 3, 120);
              }},
         }},
        {kStyleTabLights, "Lights",
         {
             {"Top Light", [](CDrawObject& o) { Lights(o, {Light(L::DIRECTIONAL, RGB(255, 255, 255), 1.0, 1.57, 1.0)}); }},
             {"Top Left Light", [](CDrawObject& o) { Lights(o, {Light(L::DIRECTIONAL, RGB(255, 255, 255), 1.0, 2.36, 1.0)}); }},
             {"Low Side Light", [](CDrawObject& o) { Lights(o, {Light(L::DIRECTIONAL, RGB(255, 250, 240), 1.2, 3.14, 3.0)}, 0.2); }},
             {"Warm Spot", [](CDrawObject& o) {
                  // The spot sits at 0.45, 0.4, a little left of and above the middle. The ambient
                  // part is lowered to 0.25 from the default 0.35, and the specular part keeps its
                  // default.
                  Lights(o, {Light(L::SPOT, RGB(255, 200, 120), 2.0, 2.36, 1.5, 0.45, 0.4)}, 0.25);
              }},
             {"Cool Spot", [](CDrawObject& o) {
                  Lights(o, {Light(L::SPOT, RGB(140, 190, 255), 2.0, 0.78, 1.5, 0.55, 0.45)}, 0.25);
              }},
             {"Two Colours", [](CDrawObject& o) {
                  // The azimuths 2.36 and 5.5 are 3.14 apart, half a turn, so the two colours
                  // reach the shape from opposite sides.
                  Lights(o, {Light(L::DIRECTIONAL, RGB(255, 120, 80), 0.9, 2.36, 1.2), Light(L::DIRECTIONAL, RGB(80, 140, 255), 0.9, 5.5, 1.2)}, 0.2);
              }},
             {"Point Glow", [](CDrawObject& o) { Lights(o, {Light(L::POINT, RGB(255, 255, 230), 2.0, 2.36, 2.0, 0.4, 0.35)}, 0.3); }},
             {"Studio Three Point", [](CDrawObject& o) {
                  // The three lights differ in strength, 0.9, 0.4 and 0.5, so one leads and the
                  // others fill in from azimuths 0.78 and 4.71.
                  Lights(o, {Light(L::DIRECTIONAL, RGB(255, 255, 255), 0.9, 2.36, 1.0), Light(L::DIRECTIONAL, RGB(200, 210, 255), 0.4, 0.78, 1.5),
                             Light(L::DIRECTIONAL, RGB(255, 255, 255), 0.5, 4.71, 2.5)}, 0.25);
              }},
             {"Dim Matte", [](CDrawObject& o) { Lights(o, {Light(L::DIRECTIONAL, RGB(255, 255, 255), 0.7, 2.0, 1.0)}, 0.45, 0.1); }},
         }},
    };
    // clang-format on
}

// Bevels and shadows are shown on a coloured shape: the style's own sample,
// a grey disc, shows neither the relief's light nor its colour. The shape is
// the sample enlarged, widths and offsets with it, so it looks the same and
// stays sharp at the factory's thumbnail size.
constexpr COLORREF kLightGround = RGB(236, 236, 236);
// Used for the rows marked Ground::Dark, whose glow, halo, feathered edge or rays need contrast
// around the shape.
constexpr COLORREF kDarkGround = RGB(30, 32, 40);
// The first is the side of the shape the setters work on in WriteStyles, the second the side of
// the enlarged one in the thumbnail. Their ratio is 1.6, and widths tuned for the small shape must
// grow by the same ratio to look alike.
constexpr int kSampleSide = 65, kShownSide = 104;

// Scales a whole number by 104/65 and rounds to the nearest by adding half the divisor first. 12
// gives (1248 + 32) / 65 = 19, for an exact 19.2; 8 gives 864 / 65 = 13, for 12.8. 0 stays 0, so
// glows without an offset keep none.
int Enlarged(int v) { return (v * kShownSide + kSampleSide / 2) / kSampleSide; }

// Renders one thumbnail by one of two ways. Bevels and shadows are put on a larger shape of their
// own; the other tabs show the style object as it is. The result is the writer's code, which the
// caller takes as success when it is 0.
UINT WriteStyleThumbnail(CVistrelDoc& doc, CDrawObject& style, int tab, const StyleItem& item, const CString& path)
{
    const ThumbnailLook look{kFactoryThumbnailSide, item.ground == Ground::Dark ? kDarkGround : kLightGround};
    if (tab != kStyleTabBevel && tab != kStyleTabEffect) {
        // On checks, so a transparency shows what it lets through.
        style.Render();
        // The true asks for the checks, where the bevel and shadow path below passes false and
        // shows the plain ground colour from the look.
        return SaveObjectThumbnailFile(doc, &style, path, true, look);
    }
    // A separate object, so the enlarged values never reach the style. All scaling below reads
    // from the style and writes to this one, so nothing is enlarged twice.
    CDrawObject shown;
    // The copy comes first because it brings over the style's effect; the fill, shape and widths
    // set below must replace what it brought.
    shown.CopyFrom(&style);
    shown.FillColor = item.shownFill;
    if (item.squareBevel) {
        shown.MakeRectangle(RECT{0, 0, kShownSide, kShownSide});
        // Taken as it stands, not enlarged: the row gives the width for the 104 square directly.
        // "Flat Edge" is saved with a bevel of 8 but shown with 32, where Enlarged would have
        // given 13.
        shown.BevelWidth = item.squareBevel;
    } else {
        shown.MakeCircle(RECT{0, 0, kShownSide, kShownSide});
        shown.BevelWidth = Enlarged(style.BevelWidth);
    }
    shown.DropOffset = Enlarged(style.DropOffset);
    shown.DropWidth = Enlarged(style.DropWidth);
    // The exact blur is scaled without rounding while its whole-number twin is rounded: a blur of
    // 4 becomes 6.4 here and 6 in DropWidth.
    shown.DropWidthD = style.DropWidthD * kShownSide / kSampleSide;
    // Rendered only after the last field is set, so the picture holds the enlarged shape and
    // effect together.
    shown.Render();
    return SaveObjectThumbnailFile(doc, &shown, path, false, look);
}

// For each row, builds a sample, turns it into a style object, writes the file and then the
// thumbnail beside it. One failure does not stop the rest: the remaining items are still written
// and the result is false at the end.
bool WriteStyles(CVistrelDoc& doc, const fs::path& program)
{
    bool ok = true;
    for (const StyleTabItems& tab : Styles()) {
        const fs::path folder = program / "Styles" / tab.folder;
        // Makes missing parent folders too and accepts a folder that is already there, so the tool
        // can run again over the same program folder.
        fs::create_directories(folder);
        for (const StyleItem& item : tab.items) {
            CDrawObject current;
            current.MakeCircle(RECT{0, 0, kSampleSide, kSampleSide});
            // Set before the row's setter runs, so it is only a starting colour: Flat, Gradient
            // and Lights replace it, while bevels, shadows and transparencies leave it in place.
            current.FillColor = RGB(90, 140, 220);
            item.set(current);
            CDrawObject style;
            // The style is built from the sample for this tab and kept in its own object. From
            // here on the file and the thumbnail are both made from it, not from the sample.
            MakeStyleObject(style, current, tab.tab);
            const fs::path path = folder / (std::string(item.file) + ".sty");
            const CString name = CString::FromUtf8(path.string());
            if (!WriteStyleFile(name, style)) {
                std::fprintf(stderr, "make_factory_library: cannot write %s\n", path.string().c_str());
                ok = false;
                // Without its style file an item gets no thumbnail, so the loop goes straight to
                // the next row.
                continue;
            }
            // The call stands to the left of "&& ok" on purpose: the other way round, one earlier
            // failure would skip every later thumbnail.
            ok = WriteStyleThumbnail(doc, style, tab.tab, item, ReplaceExtension(name, u"tmb")) == 0 && ok;
        }
    }
    return ok;
}

// Works like WriteStyles, but an item here may be made of several objects, which go into one file
// and one thumbnail together.
bool WriteObjects(CVistrelDoc& doc, const fs::path& program)
{
    bool ok = true;
    for (const factory::LibraryItem& item : factory::LibraryItems()) {
        const fs::path folder = program / "Objects" / item.section;
        fs::create_directories(folder);
        std::vector<std::unique_ptr<CDrawObject>> owned = item.make();
        // Plain pointers for the writers, in the order the item made its objects. The owners stay
        // in the vector above until the end of the round, so these are valid for both calls below.
        std::vector<CDrawObject*> objects;
        for (auto& o : owned) {
            // Each object is rendered before the group is saved or pictured, as both calls below
            // take the objects in their finished state.
            o->Render();
            objects.push_back(o.get());
        }
        const fs::path path = folder / (std::string(item.file) + ".obj");
        const CString name = CString::FromUtf8(path.string());
        if (!WriteLibraryObjectFile(name, objects)) {
            std::fprintf(stderr, "make_factory_library: cannot write %s\n", path.string().c_str());
            ok = false;
            continue;
        }
        // As with the styles, the call comes before "&& ok" so the thumbnail is made even after an
        // earlier failure.
        ok = SaveObjectsThumbnailFile(doc, objects, objects, ReplaceExtension(name, u"tmb"),
                                      ThumbnailLook{kFactoryThumbnailSide, RGB(255, 255, 255), true}) == 0 &&
             ok;
    }
    return ok;
}

} // namespace

// Returns 0 when all was written, 1 when some item failed and 2 for wrong usage, so a build step
// can stop on the result.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_factory_library <program folder>\n");
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]);
    // Has to come before the writers, because the lookups of brushes, papers and textures start
    // from this folder. The path was made absolute first, so it does not depend on the current
    // folder.
    VsSetProgramFolder(CString::FromUtf8(program.string()));
    // Styles and paint presets render with the factory's brushes, papers and
    // textures, looked up as the program looks them up.
    TextureBankSource textures;
    CVistrelDoc doc;
    // The three results are kept in variables so that each writer runs whatever the others
    // returned. Joined in one "&&" expression, a failure among the styles would leave the paint
    // presets and objects unwritten.
    const bool styles = WriteStyles(doc, program);
    const bool paint = factory::WritePaintStyles(doc, program);
    const bool objects = WriteObjects(doc, program);
    return styles && paint && objects ? 0 : 1;
}
