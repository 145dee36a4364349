/*
 * Feeds small SVG texts to the reader and checks the image it builds: cubic outlines, size,
 * colours, opacity and gradients, and the refusal of damaged or oversized input. Most tests wrap a
 * fragment in a root element, parse it at 96 dpi into pixels and look into the shapes and paths of
 * the result. An owning pointer frees each image through the reader's own delete function, and an
 * empty pointer stands for a refused document. Table cases carry a trace, so a failure names the
 * input it came from.
 */
#include "platform/svg/Svg.h"

#include "common/ScratchFolder.h"
#include "common/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace svg_reader_test {

// Images must go back through SvgDelete; unique_ptr skips the call when the pointer is null.
struct ImageDeleter {
    void operator()(SvgImage* image) const { SvgDelete(image); }
};
typedef std::unique_ptr<SvgImage, ImageDeleter> ImagePtr;

// Returns an empty pointer when the reader refuses the text. The text is passed as a C string, so
// it ends at the first zero byte.
ImagePtr Parse(const std::string& text)
{
    return ImagePtr(SvgParse(text.c_str(), "px", 96));
}

// With the default root, one user unit is one pixel and a percentage refers to a side of 100.
std::string Svg(const std::string& body, const std::string& root = "width=\"100\" height=\"100\"")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
}

// Elements 2 and 3 of the matrix are the image of the gradient's y axis, the direction in which a
// linear gradient runs. The result is in degrees with y pointing down, so 90 means top to bottom.
double Angle(const SvgGradient& g)
{
    return std::atan2(g.xform[3], g.xform[2]) * 180.0 / 3.14159265358979;
}

struct PointCase {
    const char* name;
    std::string svg;
    // One start point plus three points per cubic: a rectangle has 4 sides and so 13 points, a
    // rounded one has 8 pieces and 25.
    size_t pointCount;
    bool closed;
    // Selected points: index, x, y.
    std::vector<std::tuple<size_t, float, float>> expected;
};

TEST(SvgReader, ShapesGiveTheirCubicOutlines)
{
    const float k = 0.5522847f;
    // Straight lines are cubics too, with their control points at the thirds: the side from x 10
    // to 40 has its first control point at 20. A quadratic's control point is moved to two thirds:
    // (10, 20) from the origin gives (20/3, 40/3). In the packed arc, 0020 reads as flag 0, flag 0
    // and x 20. With meet, a 100 by 100 viewBox in 200 by 100 keeps scale 1 and is shifted by 50
    // to the centre.
    const std::vector<PointCase> cases = {
        {"rect", Svg("<rect x='10' y='20' width='30' height='40'/>"), 13, true,
         {{0, 10, 20}, {1, 20, 20}, {3, 40, 20}, {6, 40, 60}, {9, 10, 60}, {12, 10, 20}}},
        {"rounded rect", Svg("<rect x='10' y='20' width='30' height='40' rx='5'/>"), 25, true,
         {{0, 15, 20}, {3, 35, 20}, {6, 40, 25}, {9, 40, 55}, {12, 35, 60}, {24, 15, 20}}},
        {"circle as four cubics", Svg("<circle cx='50' cy='50' r='10'/>"), 13, true,
         {{0, 60, 50}, {1, 60, 50 + 10 * k}, {2, 50 + 10 * k, 60}, {3, 50, 60}, {6, 40, 50}, {9, 50, 40}, {12, 60, 50}}},
        {"ellipse", Svg("<ellipse cx='50' cy='50' rx='20' ry='10'/>"), 13, true, {{0, 70, 50}, {3, 50, 60}, {6, 30, 50}}},
        {"relative commands", Svg("<path d='m10 10 l20 0 v10 h-20 z'/>"), 13, true,
         {{0, 10, 10}, {3, 30, 10}, {6, 30, 20}, {9, 10, 20}, {12, 10, 10}}},
        {"compact numbers", Svg("<path d='M1.5.5L-1-2'/>"), 4, false, {{0, 1.5f, 0.5f}, {3, -1, -2}}},
        {"arc clockwise", Svg("<path d='M0 0 A10 10 0 0 1 20 0'/>"), 7, false, {{3, 10, -10}, {6, 20, 0}}},
        {"relative arc, packed flags", Svg("<path d='M0 0a10 10 0 0020 0'/>"), 7, false, {{3, 10, 10}, {6, 20, 0}}},
        {"quadratic", Svg("<path d='M0 0 Q10 20 20 0'/>"), 4, false,
         {{1, 20.0f / 3, 40.0f / 3}, {2, 40.0f / 3, 40.0f / 3}, {3, 20, 0}}},
        {"smooth cubic reflects", Svg("<path d='M0 0 C0 10 10 10 10 0 S20 -10 20 0'/>"), 7, false,
         {{4, 10, -10}, {6, 20, 0}}},
        {"smooth quadratic reflects", Svg("<path d='M0 0 Q5 10 10 0 T20 0'/>"), 7, false,
         {{4, 40.0f / 3, -20.0f / 3}, {6, 20, 0}}},
        {"line", Svg("<line x1='0' y1='0' x2='30' y2='60' stroke='black'/>"), 4, false, {{1, 10, 20}, {3, 30, 60}}},
        {"polyline", Svg("<polyline points='0,0 10,0 10,10'/>"), 7, false, {{3, 10, 0}, {6, 10, 10}}},
        {"polygon closes", Svg("<polygon points='0,0 10,0 10,10'/>"), 10, true, {{9, 0, 0}}},
        {"nested transforms", Svg("<g transform='translate(10,20)'><g transform='scale(2)'><rect width='5' height='5'/></g></g>"),
         13, true, {{0, 10, 20}, {3, 20, 20}, {6, 20, 30}}},
        {"transform list", Svg("<rect width='10' height='10' transform='translate(50 0) rotate(90)'/>"), 13, true,
         {{0, 50, 0}, {3, 50, 10}, {6, 40, 10}}},
        {"mm to px", Svg("<rect width='10mm' height='1in'/>"), 13, true, {{3, 37.795277f, 0}, {6, 37.795277f, 96}}},
        {"viewBox meet centres", Svg("<rect width='100' height='100'/>", "width='200' height='100' viewBox='0 0 100 100'"),
         13, true, {{0, 50, 0}, {3, 150, 0}}},
        {"viewBox none stretches",
         Svg("<rect width='100' height='100'/>", "width='200' height='100' viewBox='0 0 100 100' preserveAspectRatio='none'"),
         13, true, {{6, 200, 100}}},
        {"percent and em", Svg("<rect width='50%' height='2em'/>"), 13, true, {{6, 50, 32}}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr image = Parse(c.svg);
        ASSERT_TRUE(image);
        // Fatal checks, because the indexing below needs exactly one shape with one path.
        ASSERT_EQ(image->shapes.size(), 1u);
        ASSERT_EQ(image->shapes[0].paths.size(), 1u);
        const SvgPath& path = image->shapes[0].paths[0];
        EXPECT_EQ(path.points.size(), c.pointCount);
        EXPECT_EQ(path.closed, c.closed);
        for (const auto& [index, x, y] : c.expected) {
            // Guards the indexing that follows when an outline comes out shorter than expected.
            ASSERT_LT(index, path.points.size());
            EXPECT_NEAR(path.points[index].x, x, 1e-3) << "point " << index;
            EXPECT_NEAR(path.points[index].y, y, 1e-3) << "point " << index;
        }
    }
}

// One point is 96/72 pixels and one pica 16, so 72pt and 6pc both give 96. If one side is missing
// it follows the viewBox ratio: 600 wide for 300 by 200 gives 400. Percentages have nothing to
// refer to here and, like an absent size without a viewBox, give 0.
TEST(SvgReader, SizeComesFromWidthHeightOrViewBox)
{
    struct {
        const char* root;
        float width, height;
    } cases[] = {
        {"width='120' height='80'", 120, 80},
        {"width='10mm' height='1in'", 37.795277f, 96},
        {"width='72pt' height='6pc'", 96, 96},
        {"viewBox='0 0 300 200'", 300, 200},
        {"width='600' viewBox='0 0 300 200'", 600, 400},
        {"", 0, 0},
        {"width='100%' height='100%'", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ImagePtr image = Parse(Svg("<rect width='1' height='1'/>", c.root));
        ASSERT_TRUE(image);
        EXPECT_NEAR(image->width, c.width, 1e-3);
        EXPECT_NEAR(image->height, c.height, 1e-3);
    }
}

TEST(SvgReader, OutputUnitsConvertCoordinates)
{
    // At 96 dpi the 96 pixel width becomes 1 inch. Point 6 is the corner opposite the start, so
    // its y is 48/96.
    ImagePtr image(SvgParse(Svg("<rect width='96' height='48'/>", "width='96' height='48'").c_str(), "in", 96));
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->width, 1);
    EXPECT_FLOAT_EQ(image->shapes[0].paths[0].points[6].y, 0.5f);
}

TEST(SvgReader, ColoursAndOpacity)
{
    struct {
        const char* attributes;
        SvgPaintType type;
        // Packed as alpha, blue, green, red from the high byte down, so #123456 becomes
        // 0xFF563412. Alpha comes from fill-opacity and is cut, not rounded: 0.5 * 255 = 127.5
        // gives 0x7F.
        uint32_t color;
        // The element's own opacity is kept apart from the colour and leaves its alpha unchanged.
        float opacity;
    } cases[] = {
        {"", SVG_PAINT_COLOR, 0xFF000000, 1},
        {"fill='red'", SVG_PAINT_COLOR, 0xFF0000FF, 1},
        {"fill='CornflowerBlue'", SVG_PAINT_COLOR, 0xFFED9564, 1},
        {"fill='#0f0'", SVG_PAINT_COLOR, 0xFF00FF00, 1},
        {"fill='#123456'", SVG_PAINT_COLOR, 0xFF563412, 1},
        {"fill='#1234567890abcdef'", SVG_PAINT_COLOR, 0xFF000000, 1},
        {"fill='rgb(0, 0, 255)'", SVG_PAINT_COLOR, 0xFFFF0000, 1},
        {"fill='rgb(100%,50%,0%)'", SVG_PAINT_COLOR, 0xFF0080FF, 1},
        {"fill='red' fill-opacity='0.5' opacity='0.5'", SVG_PAINT_COLOR, 0x7F0000FF, 0.5f},
        {"style='fill:#00ff00; fill-opacity:0.5' fill='red'", SVG_PAINT_COLOR, 0x7F00FF00, 1},
        {"fill='currentColor' color='teal'", SVG_PAINT_COLOR, 0xFF808000, 1},
        {"fill='none' stroke='black'", SVG_PAINT_NONE, 0, 1},
        {"fill='nonsense'", SVG_PAINT_COLOR, 0xFF000000, 1},
    };
    // A style declaration wins over the attribute of the same name, and an unreadable colour
    // leaves the default black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        ImagePtr image = Parse(Svg(std::string("<rect width='5' height='5' ") + c.attributes + "/>"));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->shapes.size(), 1u);
        EXPECT_EQ(image->shapes[0].fill.type, c.type);
        EXPECT_EQ(image->shapes[0].fill.color, c.color);
        EXPECT_FLOAT_EQ(image->shapes[0].opacity, c.opacity);
    }
}

// Opacity multiplies down the tree, 0.5 three times giving 0.125. Fill-opacity is inherited as a
// value, so it enters the alpha once.
TEST(SvgReader, GroupOpacityMultipliesAndPaintInherits)
{
    ImagePtr image = Parse(Svg("<g opacity='0.5' fill='blue' fill-opacity='0.5'><g opacity='0.5'>"
                               "<rect width='5' height='5' opacity='0.5'/></g></g>"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->shapes.size(), 1u);
    EXPECT_FLOAT_EQ(image->shapes[0].opacity, 0.125f);
    EXPECT_EQ(image->shapes[0].fill.color, 0x7FFF0000u);
}

TEST(SvgReader, HiddenAndUndrawnElementsGiveNoShapes)
{
    ImagePtr image = Parse(Svg("<defs><rect width='5' height='5'/></defs>"
                               "<g display='none'><rect width='5' height='5'/></g>"
                               "<rect width='5' height='5' style='display:none'/>"
                               "<clipPath><rect width='5' height='5'/></clipPath>"
                               "<text x='1' y='1'>hello</text>"
                               "<rect width='5' height='5' fill='none'/>"
                               "<path d='M 10 10'/>"
                               "<svg:rect xmlns:svg='http://www.w3.org/2000/svg' width='7' height='7'/>"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->shapes.size(), 1u);
    // The prefixed rect is 7 wide while the others are 5, so this shows which element survived.
    EXPECT_FLOAT_EQ(image->shapes[0].paths[0].points[3].x, 7);
}

TEST(SvgReader, SubpathsAreSeparatePaths)
{
    ImagePtr image = Parse(Svg("<path d='M0 0 H10 V10 Z M20 20 h5 v5 z l5 0'/>"));
    ASSERT_TRUE(image);
    const auto& paths = image->shapes[0].paths;
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_TRUE(paths[0].closed);
    EXPECT_TRUE(paths[1].closed);
    // After z a drawing command starts again at the closed subpath's start.
    EXPECT_FALSE(paths[2].closed);
    // The third path runs from (20, 20), the start of the second one, to (25, 20).
    EXPECT_FLOAT_EQ(paths[2].points[0].x, 20);
    EXPECT_FLOAT_EQ(paths[2].points[3].x, 25);
}

TEST(SvgReader, PathDataStopsAtItsFirstError)
{
    ImagePtr image = Parse(Svg("<path d='M0 0 L10 0 L20 x L30 0'/>"));
    ASSERT_TRUE(image);
    // The start and the line to (10, 0) make four points. The bad pair and the valid command after
    // it are dropped, but the image is kept.
    EXPECT_EQ(image->shapes[0].paths[0].points.size(), 4u);
}

// Shared definitions. The gradients down and turned have no stops and take them from across, one
// through href and one through xlink:href. The two loop gradients refer to each other and never
// reach a stop. In user the second offset is smaller than the first.
const char* kGradients =
    "<defs>"
    "<linearGradient id='across'><stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue' stop-opacity='0.5'/></linearGradient>"
    "<linearGradient id='down' x2='0' y2='1' href='#across'/>"
    "<linearGradient id='turned' xlink:href='#across' gradientTransform='rotate(90)' xmlns:xlink='http://www.w3.org/1999/xlink'/>"
    "<linearGradient id='user' gradientUnits='userSpaceOnUse' x1='10' y1='10' x2='10' y2='-20'><stop offset='50%' stop-color='#fff'/><stop offset='0.2' stop-color='#000'/></linearGradient>"
    "<radialGradient id='round' cx='0.5' cy='0.5' r='0.5' fx='0.75'><stop offset='0' stop-color='white'/><stop offset='1' stop-color='black'/></radialGradient>"
    "<linearGradient id='loopA' href='#loopB'/><linearGradient id='loopB' href='#loopA'/>"
    "</defs>";

// Covers references that resolve, including one to a gradient defined after the shape that uses
// it. A loop or an unknown id leaves the shape in place without a fill.
TEST(SvgReader, GradientsGiveDirectionAndStops)
{
    struct {
        const char* fill;
        SvgPaintType type;
        double angle;
        size_t stops;
    } cases[] = {
        {"url(#across)", SVG_PAINT_LINEAR_GRADIENT, 0, 2},
        {"url(#down)", SVG_PAINT_LINEAR_GRADIENT, 90, 2},
        {"url(#turned)", SVG_PAINT_LINEAR_GRADIENT, 90, 2},
        {"url(#user)", SVG_PAINT_LINEAR_GRADIENT, -90, 2},
        {"url(#round)", SVG_PAINT_RADIAL_GRADIENT, 90, 2},
        {"url(#loopA)", SVG_PAINT_NONE, 0, 0},
        {"url(#missing)", SVG_PAINT_NONE, 0, 0},
        {"url(#later)", SVG_PAINT_LINEAR_GRADIENT, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        ImagePtr image = Parse(Svg(std::string(kGradients) + "<rect x='10' y='10' width='40' height='20' fill='" + c.fill +
                                   "'/><linearGradient id='later'><stop stop-color='lime'/></linearGradient>"));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->shapes.size(), 1u);
        const SvgPaint& fill = image->shapes[0].fill;
        EXPECT_EQ(fill.type, c.type);
        if (c.type == SVG_PAINT_NONE) {
            EXPECT_FALSE(fill.gradient);
            continue;
        }
        ASSERT_TRUE(fill.gradient);
        EXPECT_NEAR(Angle(*fill.gradient), c.angle, 1e-3);
        EXPECT_EQ(fill.gradient->stops.size(), c.stops);
    }
}

TEST(SvgReader, GradientGeometryAndStopValues)
{
    ImagePtr image = Parse(Svg(std::string(kGradients) +
                               "<rect x='10' y='10' width='40' height='20' fill='url(#across)' fill-opacity='0.5'/>"
                               "<rect x='10' y='10' width='40' height='20' fill='url(#user)'/>"
                               "<rect x='10' y='10' width='40' height='20' fill='url(#round)'/>"));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->shapes.size(), 3u);
    // Across the box: from its left edge to its right edge.
    const SvgGradient& across = *image->shapes[0].fill.gradient;
    // The box is 40 wide and starts at (10, 10), so the unit vector from left to right becomes 40
    // long with its origin at that corner.
    EXPECT_FLOAT_EQ(across.xform[2], 40);
    EXPECT_FLOAT_EQ(across.xform[4], 10);
    EXPECT_FLOAT_EQ(across.xform[5], 10);
    EXPECT_EQ(across.stops[0].color, 0x7F0000FFu); // stop alpha times fill-opacity
    // The stop's 0.5 times the fill's 0.5 is 0.25, and 0.25 * 255 = 63.75 is cut to 0x3F.
    EXPECT_EQ(across.stops[1].color, 0x3FFF0000u);
    // Offsets never go back.
    const SvgGradient& user = *image->shapes[1].fill.gradient;
    EXPECT_FLOAT_EQ(user.stops[0].offset, 0.5f);
    // The stop written as 0.2 follows one at 50% and is raised to 0.5.
    EXPECT_FLOAT_EQ(user.stops[1].offset, 0.5f);
    // In user space the box plays no part: y runs from 10 to -20, a vector of -30.
    EXPECT_FLOAT_EQ(user.xform[3], -30);
    const SvgGradient& round = *image->shapes[2].fill.gradient;
    // Radius 0.5 of a 40 by 20 box gives 20 across and 10 down, centred at x = 10 + 0.5 * 40 = 30.
    EXPECT_FLOAT_EQ(round.xform[0], 20);
    EXPECT_FLOAT_EQ(round.xform[3], 10);
    EXPECT_FLOAT_EQ(round.xform[4], 30);
    // The focus is measured from the centre in radii: (0.75 - 0.5) / 0.5 = 0.5.
    EXPECT_FLOAT_EQ(round.fx, 0.5f);
}

// Unlike an error in path data, which just ends that path, each of these must refuse the whole
// document.
TEST(SvgReader, DamageGivesNoImage)
{
    const std::string deep = [] {
        std::string s;
        // The groups alone exceed the depth limit by one, before the root element is counted.
        for (int i = 0; i < kSvgMaxDepth + 1; ++i) s += "<g>";
        for (int i = 0; i < kSvgMaxDepth + 1; ++i) s += "</g>";
        return s;
    }();
    const std::string manyPoints = [] {
        std::string s = "<path d='M0 0";
        // Each h1 is two characters and yields three points, hence two thirds of the limit, with
        // room for the start, the extra segment and the end.
        s.reserve(size_t(kSvgMaxPoints) * 2 / 3 + 64);
        // The loop always ends above the limit: for a limit of 10 it would write 4 segments,
        // giving 1 + 4 * 3 = 13 points.
        for (uint64_t i = 0; i < kSvgMaxPoints / 3 + 1; ++i) s += "h1";
        return s + "'/>";
    }();
    // The number cases fail at different stages: 1e400 overflows a double, 1e300 and 1e39 fit a
    // double but not a float, and 1e30 fits a float until the transform squares it. The entities
    // multiply level by level, so a short text would expand to a huge one.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"malformed XML", "<svg width='10' height='10'><rect width='1' height='1'></svg>"},
        {"not svg", "<html width='10' height='10'/>"},
        {"empty", ""},
        {"huge number", Svg("<rect width='1e400' height='1'/>")},
        {"overflowing float", Svg("<rect width='1e300' height='1'/>")},
        {"overflow through transform", Svg("<rect width='1e30' height='1' transform='scale(1e30)'/>")},
        {"huge size", "<svg width='1e39' height='10'/>"},
        {"nesting too deep", Svg(deep)},
        {"too many points", Svg(manyPoints)},
        {"entity expansion",
         "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'>"
         "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>"
         "<!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
         "<svg width='10' height='10'><desc>&d;&d;&d;&d;</desc></svg>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Parse(text));
    }
}

TEST(SvgReader, ExternalEntityIsNeverRead)
{
    ScratchFolder folder;
    // The file holds valid path data, so reading it would produce a shape and give itself away.
    folder.WriteFile("secret.txt", "M0 0 H10 V10 Z");
    const std::string text = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY x SYSTEM '" + folder.Child("secret.txt") +
                             "'>]><svg width='10' height='10'><path d='&x;'/></svg>";
    ImagePtr image = Parse(text);
    // Refusing the document and drawing nothing are both accepted. The null test comes first to
    // protect the access after it.
    EXPECT_TRUE(!image || image->shapes.empty());
}

TEST(SvgReader, ReadsFilesAndRefusesMissingOnes)
{
    ScratchFolder folder;
    folder.WriteFile("a.svg", Svg("<circle r='5' cx='5' cy='5'/>"));
    ImagePtr image(SvgParseFile(folder.ChildC("a.svg"), "px", 96));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->shapes.size(), 1u);
    EXPECT_FALSE(SvgParseFile(folder.ChildC("missing.svg"), "px", 96));
    // The explicit length of 33 keeps the zero byte and the closing tag; without it the string
    // would end after 26 characters. The reader must refuse the file rather than take the part
    // before the zero.
    folder.WriteFile("zero.svg", std::string("<svg width='1' height='1'>\0</svg>", 33));
    EXPECT_FALSE(SvgParseFile(folder.ChildC("zero.svg"), "px", 96));
}

// Under a locale with a decimal comma, the C library's number parsing stops at the point and would
// read 12.5 as 12.
TEST(SvgReader, DecimalCommaLocaleChangesNothing)
{
    DecimalCommaLocale german;
    ASSERT_TRUE(german.Set());
    ImagePtr image = Parse(Svg("<rect x='1.5' y='2.25' width='10.5' height='1e1' fill-opacity='0.5' transform='scale(1.5)'/>",
                               "width='12.5' height='7.5'"));
    // Restored right after parsing, ahead of the fatal check that may leave the test early.
    german.Restore();
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->width, 12.5f);
    EXPECT_FLOAT_EQ(image->shapes[0].paths[0].points[0].x, 2.25f);
    // The fractions pass through the transform: (2.25 + 10) * 1.5 = 18.375.
    EXPECT_FLOAT_EQ(image->shapes[0].paths[0].points[6].y, 18.375f);
    EXPECT_EQ(image->shapes[0].fill.color >> 24, 127u);
}

}  // namespace svg_reader_test
