/*
 * Gives the plain SIZE, POINT and RECT structs constructors, arithmetic and set operations without
 * adding any data to them. Nearly everything is plain integer arithmetic with no overflow checks.
 * Inverted rectangles are allowed as values: they count as empty, and NormalizeRect turns them the
 * right way round. The combining calls work out their result from both inputs before storing it,
 * so the target may also be one of the inputs; the compound operators depend on this. The free
 * functions at the end do the same work for callers that hold only a RECT.
 */
#pragma once
// Point, size and rectangle classes with the framework's semantics: rectangles
// are half-open (right and bottom excluded), "empty" means no area.

#include "platform/framework/Types.h"

#include <algorithm>

// Either part may be negative, because a size also serves as the distance between two points.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    void operator+=(SIZE s) { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; }
    void SetSize(int x, int y) { cx = x; cy = y; }
};

// Adding a size or a point gives a point, while subtracting a point from a point gives a size, the
// distance between them.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // Unpacks a point carried in one message parameter. It is explicit so that an integer is not
    // turned into a point by an implicit conversion.
    explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int x0, int y0) { x = x0; y = y0; }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { x += s.cx; y += s.cy; }
    void operator-=(SIZE s) { x -= s.cx; y -= s.cy; }
    void operator+=(POINT p) { x += p.x; y += p.y; }
    void operator-=(POINT p) { x -= p.x; y -= p.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

// Right and bottom lie one past the last covered column and row, so {0, 0, 10, 10} covers 0 to 9
// each way and its width is simply 10 - 0.
class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // Reads through the pointer at once, so it must not be null.
    CRect(const RECT* r) : RECT(*r) {}
    CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative while left is greater than right; the same holds for Height with top and bottom.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // An inverted rectangle is empty too. {5, 5, 5, 9} is empty but not null, as IsRectNull wants
    // all four edges at zero.
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Leaving out right and bottom means that a point on the common edge of two adjoining
    // rectangles belongs to just one of them. An empty or inverted rectangle contains no point.
    bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { *static_cast<RECT*>(this) = *r; }
    bool EqualRect(LPCRECT r) const
    {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }
    bool operator==(const RECT& r) const { return EqualRect(&r); }
    bool operator!=(const RECT& r) const { return !EqualRect(&r); }

    // Each side moves by the full amount, so the width grows by 2 * dx: {10, 10, 20, 20} inflated
    // by 2 becomes {8, 8, 22, 22}, 14 wide.
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Nothing stops the sides from crossing: {0, 0, 10, 10} deflated by 6 becomes {6, 6, 4, 4},
    // which is inverted and so counts as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void DeflateRect(LPCRECT r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Shifts by the distance from the present corner, which keeps width and height.
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }

    // Swaps crossed edges so that width and height are not negative: {10, 0, 0, 5} becomes {0, 0,
    // 10, 5}. Until then PtInRect and the set operations treat such a rectangle as having no area.
    void NormalizeRect()
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // Both return FALSE and leave an empty rectangle when the result has no area.
    BOOL IntersectRect(LPCRECT a, LPCRECT b)
    {
        // The overlap runs from the larger left and top to the smaller right and bottom: {0, 0,
        // 10, 10} and {5, 5, 20, 20} give {5, 5, 10, 10}. Rectangles that only touch, such as
        // 0..10 and 10..20, give left 10 and right 10, hence no area.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty() || CRect(a).IsRectEmpty() || CRect(b).IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    BOOL UnionRect(LPCRECT a, LPCRECT b)
    {
        // Empty inputs are sorted out first, because the position of a rectangle without area
        // would otherwise stretch the result toward it.
        const bool ea = CRect(a).IsRectEmpty();
        const bool eb = CRect(b).IsRectEmpty();
        if (ea && eb) {
            SetRectEmpty();
            return FALSE;
        }
        if (ea) { *this = *b; return TRUE; }
        if (eb) { *this = *a; return TRUE; }
        // The result is the bounding box, which can cover ground that neither input does: {0, 0,
        // 2, 2} and {8, 8, 10, 10} give {0, 0, 10, 10}.
        SetRect(std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom));
        return TRUE;
    }
    // Takes b away from a only where the remainder is still one rectangle, that is when b spans
    // a's full width or height and reaches an edge of it. Otherwise a is kept whole. FALSE means
    // that nothing is left.
    BOOL SubtractRect(LPCRECT a, LPCRECT b)
    {
        CRect r(a);
        CRect cut;
        // Without an overlap there is nothing to cut, and a itself is the answer.
        if (!cut.IntersectRect(a, b)) { *this = r; return !r.IsRectEmpty(); }
        // The cut spans the full width, so a strip goes from the top or the bottom: {0, 0, 10, 10}
        // less {0, 0, 10, 4} leaves {0, 4, 10, 10}. If b covers all of a, top moves down to bottom
        // and the result is empty. A band across the middle changes nothing, as two pieces would
        // remain.
        if (cut.left <= r.left && cut.right >= r.right) {
            if (cut.top <= r.top) r.top = std::max(r.top, cut.bottom);
            else if (cut.bottom >= r.bottom) r.bottom = std::min(r.bottom, cut.top);
        } else if (cut.top <= r.top && cut.bottom >= r.bottom) {
            if (cut.left <= r.left) r.left = std::max(r.left, cut.right);
            else if (cut.right >= r.right) r.right = std::min(r.right, cut.left);
        }
        *this = r;
        // Replaces whatever edges an empty remainder has with four zeros.
        if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        return TRUE;
    }

    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    // The rectangle is both input and target here, and ends up as four zeros when there is no
    // overlap.
    void operator&=(const RECT& r) { IntersectRect(this, &r); }
    void operator|=(const RECT& r) { UnionRect(this, &r); }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator&(const RECT& o) const { CRect r; r.IntersectRect(this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; r.UnionRect(this, &o); return r; }
};

// Free forms of the rectangle calls.
inline BOOL PtInRect(LPCRECT r, POINT p) { return CRect(r).PtInRect(p); }
inline BOOL IsRectEmpty(LPCRECT r) { return CRect(r).IsRectEmpty(); }
// This group reports TRUE whatever the values are; the result of IntersectRect and UnionRect
// further down tells whether there is any area.
inline BOOL SetRect(LPRECT r, int l, int t, int rt, int b) { *r = RECT{l, t, rt, b}; return TRUE; }
inline BOOL SetRectEmpty(LPRECT r) { *r = RECT{0, 0, 0, 0}; return TRUE; }
inline BOOL CopyRect(LPRECT d, LPCRECT s) { *d = *s; return TRUE; }
inline BOOL OffsetRect(LPRECT r, int dx, int dy) { static_cast<CRect*>(r)->OffsetRect(dx, dy); return TRUE; }
inline BOOL InflateRect(LPRECT r, int dx, int dy) { static_cast<CRect*>(r)->InflateRect(dx, dy); return TRUE; }
inline BOOL IntersectRect(LPRECT d, LPCRECT a, LPCRECT b) { return static_cast<CRect*>(d)->IntersectRect(a, b); }
inline BOOL UnionRect(LPRECT d, LPCRECT a, LPCRECT b) { return static_cast<CRect*>(d)->UnionRect(a, b); }
inline BOOL EqualRect(LPCRECT a, LPCRECT b) { return CRect(a).EqualRect(b); }
