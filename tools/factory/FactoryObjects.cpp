/*
 * Builds ready-made annotation objects from code instead of loading them from drawings. The
 * geometry helpers return integer outlines in a local space whose y axis points down. Polygon
 * turns such an outline into a filled object, while other helpers rely on the shape makers of
 * CDrawObject. The table in LibraryItems ties a section and a title to a lambda that composes
 * these helpers and hands back a fresh list, so the caller owns the objects and two calls share
 * none. Objects within a list are placed relative to one another, so moving one means adjusting
 * its companions.
 */
#include "tools/factory/FactoryObjects.h"

#include "objects/DrawObject.h"

#include <cmath>

namespace factory {
namespace {

using Objects = std::vector<std::unique_ptr<CDrawObject>>;
using Points = std::vector<POINT>;

constexpr COLORREF kRed = RGB(220, 40, 40);
constexpr COLORREF kBlue = RGB(30, 110, 220);
constexpr COLORREF kGreen = RGB(40, 160, 70);
constexpr COLORREF kOrange = RGB(245, 140, 20);
constexpr COLORREF kYellow = RGB(255, 220, 40);
constexpr COLORREF kInk = RGB(40, 44, 52);

// Rounds to the nearest whole pixel. Outlines that pass through here twice, as in Rotated, can
// pick up a rounding error at each pass.
POINT P(double x, double y) { return POINT{int(std::lround(x)), int(std::lround(y))}; }

std::unique_ptr<CDrawObject> Polygon(const Points& points, COLORREF colour, const char16_t* name)
{
    auto o = std::make_unique<CDrawObject>();
    // SetFromPolyline returns the outline's bounds, and the box is built from them, so the outline
    // has to be set first. An outline therefore need not start at the origin. The outer width and
    // height are read last, after the box and its margin are in place.
    const CRect bounds = o->Bezier.SetFromPolyline(points.data(), int(points.size()), 1);
    o->Type = OBJ_BEZIER;
    o->ObjectName = name;
    o->FillColor = colour;
    o->Box.SetRect(bounds, o->GetOutlineMargin());
    o->SetSize(o->GetOuterWidth(), o->GetOuterHeight());
    return o;
}

// Changes only the drop fields, so it can be applied once the shape and colour are set. DropWidthD
// and DropWidth receive the same value here.
void SoftShadow(CDrawObject& o)
{
    o.DropType = EFF_NORMALDROP;
    o.DropColor = RGB(0, 0, 0);
    o.DropOffset = 3;
    o.DropWidthD = 3;
    o.DropWidth = 3;
    o.DropIntensity = 110;
}

// A straight arrow from (0, 0) along the x axis, length l, shaft s and head h wide.
Points BlockArrow(double l, double s, double h, double head)
{
    // Seven points clockwise from the top of the shaft's tail. BlockArrow(120, 12, 36, 34) puts
    // the shaft between y 12 and 24, the base of the head at x 86 and the tip at (120, 18). The
    // head must be shorter than l and s smaller than h, or the outline folds over itself.
    return {P(0, h / 2 - s / 2), P(l - head, h / 2 - s / 2), P(l - head, 0), P(l, h / 2),
            P(l - head, h), P(l - head, h / 2 + s / 2), P(0, h / 2 + s / 2)};
}

// Ten points clockwise from the left tip. Both heads take their length out of l, so twice head
// must stay below l: with 140 and 30 the shaft runs from x 30 to 110.
Points DoubleArrow(double l, double s, double h, double head)
{
    return {P(0, h / 2),        P(head, 0),         P(head, h / 2 - s / 2), P(l - head, h / 2 - s / 2),
            P(l - head, 0),     P(l, h / 2),        P(l - head, h),         P(l - head, h / 2 + s / 2),
            P(head, h / 2 + s / 2), P(head, h)};
}

// Works on its own copy of the points. A positive angle turns clockwise on screen because y points
// down. Turning BlockArrow(100, 14, 40, 34) by -90 about (50, 20) moves its tip from (100, 20) to
// (50, -30), so it points up. Negative coordinates like this are fine for Polygon, which takes its
// box from the bounds.
Points Rotated(Points points, double degrees, double cx, double cy)
{
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    for (POINT& p : points) {
        // Both offsets are taken before p is overwritten, since each new coordinate needs the old
        // x and the old y.
        const double x = p.x - cx, y = p.y - cy;
        p = P(cx + x * c - y * s, cy + x * s + y * c);
    }
    return points;
}

// An arc band from a0 to a1 degrees (radius r, width w) ending in a head.
Points CurvedArrow(double r, double w, double a0, double a1, double head)
{
    // The arc's centre is (r, r). The outline goes along the outer edge, round the head and back
    // along the inner edge. With r 50 and w 12 the edges have radii 56 and 44.
    Points outer, inner;
    const int steps = 24;
    // Both ends are included, which gives 25 points per edge and lets the band meet the head
    // exactly at a1.
    for (int i = 0; i <= steps; ++i) {
        const double a = (a0 + (a1 - a0) * i / steps) * M_PI / 180;
        outer.push_back(P(r + (r + w / 2) * std::cos(a), r + (r + w / 2) * std::sin(a)));
        inner.push_back(P(r + (r - w / 2) * std::cos(a), r + (r - w / 2) * std::sin(a)));
    }
    // The sign of the sweep decides which way the head points. Going from 200 to 340 gives 1, and
    // swapping the angles gives -1, which turns the tangent round and puts the head at the other
    // end of the same arc.
    const double e = a1 * M_PI / 180, dir = a1 > a0 ? 1 : -1;
    const double tx = -std::sin(e) * dir, ty = std::cos(e) * dir; // along the arc
    const double cx = r + r * std::cos(e), cy = r + r * std::sin(e);
    Points shape(outer.begin(), outer.end());
    // The head's two wings lie head pixels outside and inside the centre line, so head must exceed
    // w / 2 for them to stand out. The tip lies 1.4 times head further along the tangent: with
    // head 18 that is about 25 pixels past the end of the arc.
    shape.push_back(P(cx + std::cos(e) * head, cy + std::sin(e) * head));
    shape.push_back(P(cx + tx * head * 1.4, cy + ty * head * 1.4));
    shape.push_back(P(cx - std::cos(e) * head, cy - std::sin(e) * head));
    // Reversed so that the path continues from the head back to the tail; in forward order the
    // outline would cross itself.
    shape.insert(shape.end(), inner.rbegin(), inner.rend());
    return shape;
}

// An ellipse in (0, 0, w, h) whose outline reaches out to the tail's tip
// between two angles.
Points Bubble(double w, double h, double tailFrom, double tailTo, POINT tip)
{
    // Samples the ellipse every 7.5 degrees, clockwise from the right, so 90 degrees is the
    // bottom. The loop stops short of 360 because that would repeat the first point.
    Points shape;
    const int steps = 48;
    bool tailDone = false;
    for (int i = 0; i < steps; ++i) {
        const double deg = 360.0 * i / steps;
        // Samples strictly inside the range are dropped and the first of them is replaced by the
        // tip. For 100 to 125 the samples 105, 112.5 and 120 go, and the tip joins its neighbours
        // at 97.5 and 127.5. The range must hold at least one sample, or no tail appears, and it
        // cannot wrap past 360.
        if (deg > tailFrom && deg < tailTo) {
            if (!tailDone)
                shape.push_back(tip);
            tailDone = true;
            continue;
        }
        const double a = deg * M_PI / 180;
        shape.push_back(P(w / 2 + w / 2 * std::cos(a), h / 2 + h / 2 * std::sin(a)));
    }
    return shape;
}

// A rounded rectangle (w, h, corner radius r) with a tail down from x.
Points Callout(double w, double h, double r, double x, POINT tip)
{
    // Each corner adds seven points over a quarter turn starting at the given angle, and the
    // straight sides arise from joining one corner to the next.
    Points shape;
    auto corner = [&](double cx, double cy, double from) {
        for (int i = 0; i <= 6; ++i) {
            const double a = (from + 90.0 * i / 6) * M_PI / 180;
            shape.push_back(P(cx + r * std::cos(a), cy + r * std::sin(a)));
        }
    };
    // The corners follow clockwise from the top left. The tail goes between the bottom right and
    // bottom left corners, where the path runs right to left, so x + 18 comes before x. The base
    // must fit between r and w - r: for x 30 it covers 30 to 48 on a bottom edge that is straight
    // from 14 to 136.
    corner(r, r, 180);
    corner(w - r, r, 270);
    corner(w - r, h - r, 0);
    shape.push_back(P(x + 18, h));
    shape.push_back(tip);
    shape.push_back(P(x, h));
    corner(r, h - r, 90);
    return shape;
}

// The rectangle need not be square, as the 140 by 90 cloud of the thought bubble shows.
std::unique_ptr<CDrawObject> Ellipse(RECT r, COLORREF colour)
{
    auto o = std::make_unique<CDrawObject>();
    o->MakeCircle(r);
    o->FillColor = colour;
    return o;
}

// Centres the text on (cx, cy). Its extent is known only once the text has been made, so it is
// made at the origin with size and weight already set, then measured and moved by half its outer
// size.
std::unique_ptr<CDrawObject> Label(const char16_t* text, double size, COLORREF colour, int cx, int cy)
{
    auto o = std::make_unique<CDrawObject>();
    o->TextSize = size;
    o->TextBold = 1;
    o->FillColor = colour;
    o->MakeText(POINT{0, 0}, text, 0);
    o->MoveTo(cx - o->GetOuterWidth() / 2, cy - o->GetOuterHeight() / 2);
    return o;
}

// A unique_ptr cannot be copied out of an initializer list, so the list is filled by moving the
// object in.
Objects One(std::unique_ptr<CDrawObject> o)
{
    Objects list;
    list.push_back(std::move(o));
    return list;
}

// The object must not be null, and the shadow is set before ownership passes to the list.
Objects Shadowed(std::unique_ptr<CDrawObject> o)
{
    SoftShadow(*o);
    return One(std::move(o));
}

// The label's centre (30, 30) is the middle of the 60 pixel disc, so the two change together. The
// disc is finished before it is moved into the list, as the local pointer is null afterwards.
Objects Badge(const char16_t* number, COLORREF colour)
{
    Objects list;
    auto disc = Ellipse(RECT{0, 0, 60, 60}, colour);
    SoftShadow(*disc);
    disc->BevelType = SMOOTH;
    disc->BevelWidth = 6;
    list.push_back(std::move(disc));
    list.push_back(Label(number, 30, RGB(255, 255, 255), 30, 30));
    return list;
}

// The opening is the outer rectangle drawn in by thickness on each side: 160 by 100 with 5 leaves
// (5, 5) to (155, 95). Thickness must stay below half the shorter side.
Objects Frame(RECT outer, int thickness, COLORREF colour)
{
    auto o = std::make_unique<CDrawObject>();
    o->MakeFrame(outer, RECT{outer.left + thickness, outer.top + thickness, outer.right - thickness,
                             outer.bottom - thickness});
    o->FillColor = colour;
    return One(std::move(o));
}

// Uses the same inset as Frame, but for an elliptical band: 160 by 100 with 6 leaves a hole of 148
// by 88.
Objects Ring(RECT outer, int thickness, COLORREF colour)
{
    auto o = std::make_unique<CDrawObject>();
    o->MakeTorus(outer, RECT{outer.left + thickness, outer.top + thickness, outer.right - thickness,
                             outer.bottom - thickness});
    o->FillColor = colour;
    return One(std::move(o));
}

// The rounding value is the same whatever the size of r; strength goes straight into the
// transparency value.
Objects Highlight(RECT r, COLORREF colour, int strength)
{
    auto o = std::make_unique<CDrawObject>();
    o->MakeRoundRect(r, 60);
    o->FillColor = colour;
    o->TranspType = u"Flat.tmb";
    o->TransparencyValue = strength;
    return One(std::move(o));
}

// The left form is drawn first and mirrored for the right by x = w - x. With w 30 and t 7 the
// spine moves from 0..7 to 23..30 and the arms then point left. t must be below w and below half
// of h.
Points Bracket(double h, double w, double t, bool left)
{
    Points p = {P(0, 0), P(w, 0), P(w, t), P(t, t), P(t, h - t), P(w, h - t), P(w, h), P(0, h)};
    if (!left)
        for (POINT& q : p)
            q.x = LONG(w - q.x);
    return p;
}

} // namespace

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. No object is made until an entry's make is called.
const std::vector<LibraryItem>& LibraryItems()
{
    static const std::vector<LibraryItem> items = {
        // Arrows
        {"Arrows", "Arrow Red", [] { return Shadowed(Polygon(BlockArrow(120, 12, 36, 34), kRed, u"Arrow")); }},
        {"Arrows", "Arrow Blue Thin", [] { return One(Polygon(BlockArrow(120, 6, 24, 26), kBlue, u"Arrow")); }},
        {"Arrows", "Arrow Diagonal", [] { return Shadowed(Polygon(Rotated(BlockArrow(110, 12, 36, 32), 135, 55, 18), kOrange, u"Arrow")); }},
        {"Arrows", "Arrow Up", [] { return Shadowed(Polygon(Rotated(BlockArrow(100, 14, 40, 34), -90, 50, 20), kGreen, u"Arrow")); }},
        {"Arrows", "Block Arrow Right", [] { return Shadowed(Polygon(BlockArrow(110, 40, 80, 45), kBlue, u"Block Arrow")); }},
        {"Arrows", "Block Arrow Left", [] { return Shadowed(Polygon(Rotated(BlockArrow(110, 40, 80, 45), 180, 55, 40), kRed, u"Block Arrow")); }},
        {"Arrows", "Double Arrow", [] { return Shadowed(Polygon(DoubleArrow(140, 12, 36, 30), kInk, u"Double Arrow")); }},
        {"Arrows", "Double Arrow Vertical", [] { return Shadowed(Polygon(Rotated(DoubleArrow(120, 12, 36, 30), 90, 60, 18), kBlue, u"Double Arrow")); }},
        {"Arrows", "Curved Arrow", [] { return Shadowed(Polygon(CurvedArrow(50, 12, 200, 340, 18), kRed, u"Curved Arrow")); }},
        {"Arrows", "Curved Arrow Back", [] { return Shadowed(Polygon(CurvedArrow(50, 12, 340, 200, 18), kGreen, u"Curved Arrow")); }},
        {"Arrows", "U-Turn Arrow", [] { return Shadowed(Polygon(CurvedArrow(40, 16, 90, 270, 20), kOrange, u"U-Turn Arrow")); }},
        {"Arrows", "Chevron", [] {
             // The last point is the notch in the back edge; it is as far in as the tip stands
             // out, which keeps the band evenly wide.
             return Shadowed(Polygon({P(0, 0), P(40, 0), P(80, 40), P(40, 80), P(0, 80), P(40, 40)}, kBlue, u"Chevron"));
         }},
        {"Arrows", "Pointer", [] {
             return Shadowed(Polygon({P(0, 0), P(0, 72), P(18, 54), P(30, 82), P(42, 76), P(30, 50), P(54, 50)}, RGB(255, 255, 255), u"Pointer"));
         }},
        // Callouts, speech bubbles and badges
        {"User", "Speech Bubble", [] { return Shadowed(Polygon(Bubble(140, 90, 100, 125, P(20, 120)), RGB(255, 255, 255), u"Speech Bubble")); }},
        {"User", "Speech Bubble Blue", [] { return Shadowed(Polygon(Bubble(140, 90, 55, 80, P(125, 120)), RGB(200, 225, 255), u"Speech Bubble")); }},
        {"User", "Shout Bubble", [] {
             Points star;
             // Odd vertices are pulled in to 0.72 of the radius, so 28 vertices give 14 spikes on
             // a 150 by 100 ellipse.
             for (int i = 0; i < 28; ++i) {
                 const double a = 2 * M_PI * i / 28, r = i % 2 ? 0.72 : 1.0;
                 star.push_back(P(75 + 75 * r * std::cos(a), 50 + 50 * r * std::sin(a)));
             }
             return Shadowed(Polygon(star, kYellow, u"Shout Bubble"));
         }},
        {"User", "Thought Bubble", [] {
             Objects list;
             list.push_back(Ellipse(RECT{20, 0, 160, 90}, RGB(255, 255, 255)));
             list.push_back(Ellipse(RECT{14, 92, 38, 112}, RGB(255, 255, 255)));
             list.push_back(Ellipse(RECT{0, 116, 14, 128}, RGB(255, 255, 255)));
             // The cloud and its two trailing puffs are separate objects, and each needs a shadow
             // of its own.
             for (auto& o : list)
                 SoftShadow(*o);
             return list;
         }},
        {"User", "Callout Note", [] { return Shadowed(Polygon(Callout(150, 80, 14, 30, P(24, 115)), RGB(255, 244, 170), u"Callout")); }},
        {"User", "Callout Dark", [] { return Shadowed(Polygon(Callout(150, 80, 14, 100, P(130, 115)), kInk, u"Callout")); }},
        {"User", "Badge 1", [] { return Badge(u"1", kRed); }},
        {"User", "Badge 2", [] { return Badge(u"2", kRed); }},
        {"User", "Badge 3", [] { return Badge(u"3", kRed); }},
        {"User", "Badge 4", [] { return Badge(u"4", kBlue); }},
        {"User", "Badge 5", [] { return Badge(u"5", kBlue); }},
        {"User", "Badge 6", [] { return Badge(u"6", kBlue); }},
        {"User", "Star Burst", [] {
             auto o = std::make_unique<CDrawObject>();
             o->MakeStar(RECT{0, 0, 110, 110}, 12, 2);
             o->FillColor = kOrange;
             SoftShadow(*o);
             Objects list = One(std::move(o));
             // (55, 55) is the middle of the 110 pixel star.
             list.push_back(Label(u"NEW", 22, RGB(255, 255, 255), 55, 55));
             return list;
         }},
        // Highlights, marks, brackets and frames
        {"Misc", "Highlight Yellow", [] { return Highlight(RECT{0, 0, 160, 40}, kYellow, 140); }},
        {"Misc", "Highlight Green", [] { return Highlight(RECT{0, 0, 160, 40}, RGB(120, 240, 120), 140); }},
        {"Misc", "Highlight Box Red", [] { return Frame(RECT{0, 0, 160, 100}, 5, kRed); }},
        {"Misc", "Highlight Box Blue", [] { return Frame(RECT{0, 0, 160, 100}, 3, kBlue); }},
        {"Misc", "Highlight Ellipse", [] { return Ring(RECT{0, 0, 160, 100}, 6, kRed); }},
        {"Misc", "Highlight Circle", [] { return Ring(RECT{0, 0, 100, 100}, 5, kOrange); }},
        {"Misc", "Check Mark", [] {
             return Shadowed(Polygon({P(0, 50), P(14, 36), P(34, 56), P(80, 0), P(94, 14), P(34, 84)}, kGreen, u"Check Mark"));
         }},
        {"Misc", "Cross Mark", [] {
             // The four inner corners lie 14 pixels from the centre (40, 40), matching the 14
             // pixel cut at the arm ends, so both bars keep one width.
             return Shadowed(Polygon({P(0, 14), P(14, 0), P(40, 26), P(66, 0), P(80, 14), P(54, 40), P(80, 66), P(66, 80),
                                      P(40, 54), P(14, 80), P(0, 66), P(26, 40)},
                                     kRed, u"Cross Mark"));
         }},
        {"Misc", "Bracket Left", [] { return One(Polygon(Bracket(120, 30, 7, true), kInk, u"Bracket")); }},
        {"Misc", "Bracket Right", [] { return One(Polygon(Bracket(120, 30, 7, false), kInk, u"Bracket")); }},
        {"Misc", "Brace Pair", [] {
             Objects list;
             list.push_back(Polygon(Bracket(120, 24, 6, true), kBlue, u"Bracket"));
             auto right = Polygon(Bracket(120, 24, 6, false), kBlue, u"Bracket");
             // Both brackets are built at the origin, so the right one is moved away to leave room
             // between them for content.
             right->MoveTo(120, 0);
             list.push_back(std::move(right));
             return list;
         }},
        {"Misc", "Photo Frame", [] {
             Objects list = Frame(RECT{0, 0, 150, 110}, 12, RGB(250, 250, 245));
             // Frame returns exactly one object, so front() is valid here.
             SoftShadow(*list.front());
             list.front()->BevelType = FLAT;
             list.front()->BevelWidth = 4;
             return list;
         }},
        {"Misc", "Focus Spot", [] {
             auto o = Ellipse(RECT{0, 0, 140, 100}, RGB(255, 255, 255));
             o->TranspType = u"Radial.tmb";
             o->TransparencyValue = 255;
             // Start and end differ only in x, so the transparency runs along a horizontal axis.
             o->TranspStartX = 0.5;
             o->TranspStartY = 0.5;
             o->TranspEndX = 1;
             o->TranspEndY = 0.5;
             o->DropType = EFF_GLOW;
             o->DropColor = kYellow;
             o->DropWidthD = 6;
             o->DropIntensity = 200;
             return One(std::move(o));
         }},
        {"Misc", "Underline", [] { return One(Polygon({P(0, 0), P(160, 0), P(160, 8), P(0, 8)}, kRed, u"Underline")); }},
    };
    return items;
}

} // namespace factory
