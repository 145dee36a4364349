#include "objects/Polynome.h"

#include "objects/PolynomeFixtures.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace polynome_envelope_test {

POINT Mapped(const CPolynome& path, POINT p, int left, int top, int width, int height)
{
    path.MapPointsThroughEnvelope(&p, 1, left, top, width, height);
    return p;
}

TEST(CPolynomeEnvelopeTest, MapsPointsThroughTheEdges)
{
    CPolynome path;
    path.envelopeOn = 1;
    struct Case {
        POINT in;
        POINT out;
    } const straight[] = {
        {{0, 0}, {0, 0}},
        {{100, 50}, {99, 50}},     // the last column is w - 1
        {{300, 0}, {300, 0}},      // column reaches w: left alone
        {{-20, -7}, {0, 0}},       // left of and above the box: on its edges
        {{50, 25}, {49, 25}},
    };
    for (const Case& c : straight) {
        const POINT p = Mapped(path, c.in, 0, 0, 100, 50);
        EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }

    // Bottom edge lifted to half height: a point below the box extrapolates
    // past it (v = 1.2), and a box offset carries through.
    for (int i = 4; i < 8; ++i) path.envelope[i].y = 0.5;
    EXPECT_EQ(Mapped(path, {0, 60}, 0, 0, 100, 50).y, 30);
    EXPECT_EQ(Mapped(path, {10, 110}, 10, 100, 100, 50).y, 105);

    // A top edge moved right by a fifth moves the top row, not the bottom.
    CPolynome shifted;
    for (int i = 0; i < 4; ++i) shifted.envelope[i].x += 0.2;
    EXPECT_EQ(Mapped(shifted, {0, 0}, 0, 0, 100, 100).x, 20);
    EXPECT_EQ(Mapped(shifted, {0, 100}, 0, 0, 100, 100).x, 0);
    EXPECT_EQ(Mapped(shifted, {0, 50}, 0, 0, 100, 100).x, 10);
}

TEST(CPolynomeEnvelopeTest, WarpsABitmapForward)
{
    // Source 4 x 2, destination 8 x 4, straight envelope: edges sampled with 4
    // columns land at x 0, 2, 4, 6, columns pick (w - 1) c / w, rows v = r / h.
    const int sw = 4, sh = 2, dw = 8, dh = 4;
    std::vector<BYTE> source(sw * sh * 4);
    for (int row = 0; row < sh; ++row) {
        for (int c = 0; c < sw; ++c) {
            const int top = sh - 1 - row;  // memory row of a top-down row
            for (int k = 0; k < 4; ++k) source[(top * sw + c) * 4 + k] = static_cast<BYTE>(16 * row + 4 * c + k);
        }
    }
    std::vector<BYTE> destination(dw * dh * 4, 0xEE);
    CPolynome path;
    path.WarpBitmapThroughEnvelope(destination.data(), source.data(), dw, dh, sw, sh);

    auto at = [&](int x, int y) { return destination[((dh - 1 - y) * dw + x) * 4]; };
    struct Landing {
        int x, y, row, column;
    } const landings[] = {
        {0, 0, 0, 1},  // columns 0 and 1 share sample 0; the later one stays
        {2, 0, 0, 2},
        {4, 0, 0, 3},
        {0, 2, 1, 1},
        {4, 2, 1, 3},
    };
    int touched = 0;
    for (const Landing& l : landings) {
        EXPECT_EQ(at(l.x, l.y), 16 * l.row + 4 * l.column) << l.x << "," << l.y;
    }
    for (int i = 0; i < dw * dh; ++i) touched += destination[i * 4] != 0xEE;
    EXPECT_EQ(touched, 6) << "every other pixel keeps what the caller put there";
    EXPECT_EQ(at(2, 2), 16 + 8);
    EXPECT_EQ(destination[((dh - 1 - 2) * dw + 2) * 4 + 3], 16 + 8 + 3);

    // A single pixel goes under envelope point 0.
    const BYTE one[4] = {1, 2, 3, 4};
    std::vector<BYTE> small(4 * 4 * 4, 0);
    path.envelope[0] = {0.5, 0.75};
    path.WarpBitmapThroughEnvelope(small.data(), one, 4, 4, 1, 1);
    const BYTE* landed = &small[((4 - 1 - 3) * 4 + 2) * 4];
    EXPECT_EQ(std::vector<BYTE>(landed, landed + 4), std::vector<BYTE>({1, 2, 3, 4}));
}

TEST(CPolynomeEnvelopeTest, ApplyBakesAndStraightens)
{
    CPolynome path;
    Fill(path, {{12.7, 99.99, 6}, {1000, 1000, 2}});
    path.ApplyEnvelope();
    EXPECT_EQ(Nodes(path), (std::vector<NodeSpec>{{12, 99, 6}, {1000, 1000, 2}}));

    Fill(path, {{0, 500, 6}, {500.6, 0, 2}});
    path.MirrorEnvelope(FALSE);
    path.modified = 0;
    path.ApplyEnvelope();
    EXPECT_EQ(path.envelopeOn, 0);
    EXPECT_EQ(path.envelope[0].x, 0.0);
    EXPECT_EQ(path.nodes[0]->x, 1000);
    EXPECT_EQ(path.nodes[0]->y, 500);
    EXPECT_NEAR(path.nodes[1]->x, 500, 1);
    EXPECT_EQ(path.modified, 0);

    CPolynome empty;
    empty.MirrorEnvelope(FALSE);
    empty.ApplyEnvelope();
    EXPECT_EQ(empty.envelopeOn, 1) << "an empty path is left alone";
}

TEST(CPolynomeEnvelopeTest, DraggingAHandleMovesItsPoints)
{
    const std::vector<int> carried[8] = {{0, 1}, {1}, {2}, {3, 2}, {4, 5}, {5}, {6}, {7, 6}};
    for (int handle = 0; handle < 8; ++handle) {
        CPolynome path;
        CPolynome before;
        path.MoveEnvelopePoint(handle, 10, -5, 100, 50);
        EXPECT_EQ(path.envelopeOn, 1);
        EXPECT_EQ(path.TakeModified(), 1);
        for (int i = 0; i < 8; ++i) {
            const bool moves = std::find(carried[handle].begin(), carried[handle].end(), i) != carried[handle].end();
            EXPECT_DOUBLE_EQ(path.envelope[i].x, before.envelope[i].x + (moves ? 0.1 : 0)) << handle << " " << i;
            EXPECT_DOUBLE_EQ(path.envelope[i].y, before.envelope[i].y + (moves ? -0.1 : 0)) << handle << " " << i;
        }
    }

    CPolynome path;
    path.MoveEnvelopePoint(0, 0, 0, 100, 100);
    EXPECT_EQ(path.envelopeOn, 0);
    EXPECT_EQ(path.modified, 0);
    path.MoveEnvelopePoint(9, 1, 0, 0, 0);
    EXPECT_EQ(path.envelopeOn, 1) << "an unknown handle still switches the envelope on";
    const CPolynome straight;
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(path.envelope[i].x, straight.envelope[i].x) << "an unknown handle moves no point " << i;
        EXPECT_DOUBLE_EQ(path.envelope[i].y, straight.envelope[i].y) << "an unknown handle moves no point " << i;
    }
}

TEST(CPolynomeEnvelopeTest, HandleHitTest)
{
    CPolynome path;
    // Box 12 wide: corner 0 at x 0 and control 1 at x 4 overlap around x 2.
    EXPECT_EQ(path.HitTestEnvelopeHandle({2, 0}, 0, 0, 12, 100, TRUE), 1);
    EXPECT_EQ(path.HitTestEnvelopeHandle({2, 0}, 0, 0, 12, 100, FALSE), 0);

    struct Case {
        POINT p;
        int handle;
    } const cases[] = {
        {{104, 50}, -1},  // right and bottom edges of a square are outside
        {{96, 50}, 0},
        {{100, 54}, -1},
        {{100, 46}, 0},
        {{403, 353}, 7},
        {{200, 50}, 1},
        {{300, 350}, 6},
        {{250, 200}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path.HitTestEnvelopeHandle(c.p, 100, 50, 300, 300, FALSE), c.handle) << c.p.x << "," << c.p.y;
    }
}

TEST(CPolynomeEnvelopeTest, BoundsMirrorRotateSkew)
{
    CPolynome path;
    path.MoveEnvelopePoint(1, 0, -20, 100, 100);
    path.MoveEnvelopePoint(6, 30, 0, 100, 100);
    EXPECT_EQ(path.GetEnvelopeBounds(100, 100), CRect(0, -20, 100, 100));
    EXPECT_EQ(path.GetEnvelopeBounds(0, 0), CRect(0, 0, 1, 1));

    CPolynome mirrored;
    mirrored.MirrorEnvelope(TRUE);
    EXPECT_EQ(mirrored.envelopeOn, 1);
    EXPECT_EQ(mirrored.envelope[0].y, 1.0);
    EXPECT_EQ(mirrored.envelope[4].y, 0.0);
    mirrored.MirrorEnvelope(FALSE);
    EXPECT_EQ(mirrored.envelope[0].x, 1.0);

    // A quarter turn about the box centre.
    CPolynome turned;
    double x = 0, y = 0, w = 100, h = 50;
    turned.RotateEnvelope(x, y, w, h, 50, 25, 90);
    EXPECT_EQ(turned.envelopeOn, 1);
    EXPECT_NEAR(x, 25, 1e-6);
    EXPECT_NEAR(y, -25, 1e-6);
    EXPECT_NEAR(w, 50, 1e-6);
    EXPECT_NEAR(h, 100, 1e-6);
    EXPECT_NEAR(turned.envelope[0].x, 0, 1e-6);  // top-left goes to bottom-left
    EXPECT_NEAR(turned.envelope[0].y, 1, 1e-6);
    EXPECT_NEAR(turned.envelope[3].x, 0, 1e-6);  // top-right goes to top-left
    EXPECT_NEAR(turned.envelope[3].y, 0, 1e-6);

    // Without extent in one direction only the position changes.
    CPolynome flat;
    x = 10, y = 20, w = 0, h = 50;
    flat.RotateEnvelope(x, y, w, h, 0, 0, 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(flat.envelope[7].y, 1.0);

    CPolynome skewed;
    skewed.SkewEnvelope(10, 0, 0, 20, 100, 100);
    EXPECT_EQ(skewed.envelopeOn, 1);
    EXPECT_DOUBLE_EQ(skewed.envelope[0].x, 0.1);  // top edge shifted right
    EXPECT_DOUBLE_EQ(skewed.envelope[0].y, 0.2);  // left side shifted down
    EXPECT_DOUBLE_EQ(skewed.envelope[3].x, 1.1);
    EXPECT_DOUBLE_EQ(skewed.envelope[3].y, 0.0);
    EXPECT_DOUBLE_EQ(skewed.envelope[7].x, 1.0);
    EXPECT_DOUBLE_EQ(skewed.envelope[4].y, 1.2);
}

TEST(CPolynomeEnvelopeTest, FitToBounds)
{
    CPolynome path;
    double x = 0, y = 6, w = 0, h = 10;
    path.FitEnvelopeToBounds(x, y, w, h);
    EXPECT_DOUBLE_EQ(w, 0.01);
    EXPECT_DOUBLE_EQ(h, 10);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, 6);
    EXPECT_DOUBLE_EQ(path.envelope[3].x, 1);

    // Top controls pulled 30 % up bulge the edge 22.5 % up; the controls
    // themselves do not count.
    path.MoveEnvelopePoint(1, 0, -30, 100, 100);
    path.MoveEnvelopePoint(2, 0, -30, 100, 100);
    x = 0, y = 0, w = 100, h = 100;
    path.FitEnvelopeToBounds(x, y, w, h);
    EXPECT_NEAR(y, -22.5, 1e-9);
    EXPECT_NEAR(h, 122.5, 1e-9);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(w, 100);
    EXPECT_NEAR(path.envelope[0].y, 22.5 / 122.5, 1e-9);
    EXPECT_NEAR(path.envelope[4].y, 1, 1e-12);
    EXPECT_NEAR(path.envelope[1].y, (22.5 - 30) / 122.5, 1e-9);
}

TEST(CPolynomeEnvelopeTest, HandlesDrawInvertingAndEraseOnASecondDraw)
{
    GdiTestCanvas canvas(40, 40);
    CDC* dc = CDC::FromHandle(canvas.dc);
    CPolynome path;
    // Box (5, 5, 30, 30): corners at 5 and 35, controls at 15 and 24.
    path.DrawEnvelopeHandles(dc, 5, 5, 30, 30);
    EXPECT_EQ(canvas.ColorAt(2, 2), RGB(0, 128, 255));   // corner square
    EXPECT_EQ(canvas.ColorAt(32, 37), RGB(0, 128, 255));
    EXPECT_EQ(canvas.ColorAt(12, 2), RGB(255, 0, 0));    // control square
    EXPECT_EQ(canvas.ColorAt(5, 20), RGB(0, 192, 0));    // left side
    EXPECT_EQ(canvas.ColorAt(20, 35), RGB(0, 192, 0));   // bottom edge
    EXPECT_EQ(canvas.ColorAt(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetROP2(), R2_COPYPEN) << "the context's state comes back";

    path.DrawEnvelopeHandles(dc, 5, 5, 30, 30);
    std::string white;
    for (int y = 0; y < 40; ++y) white += std::string(40, '#') + "\n";
    EXPECT_EQ(canvas.Picture(RGB(255, 255, 255)), white) << "a second draw erases";
}

}  // namespace polynome_envelope_test
