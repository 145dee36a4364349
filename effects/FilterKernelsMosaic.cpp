// The Tweak mosaic filters: triangles, soft tiles and hard tiles.

#include "effects/FilterKernels.h"
#include "platform/framework/Constants.h"

#include <cmath>
#include <cstdlib>

namespace {

using F = CFilterPixel;

void PutSample(F& f, int x, int y)
{
    for (int c = 0; c < 3; ++c) f.PutChannel(c, f.GetClampedChannel(x, y, c));
}

// Square tiles cut by their diagonals into four triangles, each filled from
// one point beside the tile's corner.
void Mosaic3(F& f)
{
    const int x = f.X(), y = f.Y();
    const int s = int(f.GetParam(0) * (f.Width() - 1) / 256.0 + 1);
    const int mx = x % s, my = y % s, x0 = x - mx, y0 = y - my, hs = s / 2;
    const bool lower = my <= mx;
    if (mx + my <= s)
        lower ? PutSample(f, x0, y0 - hs) : PutSample(f, x0 - hs, y0);
    else
        lower ? PutSample(f, x0, y0 + hs) : PutSample(f, x0 + hs, y0);
}

struct Tile {
    int sx, sy, mx, my, sampleX, sampleY;
};

Tile TileOf(const F& f)
{
    Tile t;
    t.sx = std::max(int(f.Width() / 256.0 * f.GetParam(0)), 1);
    t.sy = std::max(int(f.Height() / 256.0 * f.GetParam(0)), 1);
    t.mx = f.X() % t.sx;
    t.my = f.Y() % t.sy;
    t.sampleX = f.X() - t.mx + t.sx / 2;
    t.sampleY = f.Y() - t.my + t.sy / 2;
    return t;
}

// A sine bump over each tile: 0 on its borders, 255 in its centre.
int Bump(int v, int size)
{
    const int a = int(1024.0 / (2 * size) * v - 512);
    return int(std::sin(a * kPi / 512) * 512);
}

void MosaicSoft(F& f)
{
    const Tile t = TileOf(f);
    const int factor = std::abs(Bump(f.X(), t.sx) * Bump(f.Y(), t.sy)) * 255 / 262144;
    for (int c = 0; c < 3; ++c) f.PutChannel(c, factor * f.GetClampedChannel(t.sampleX, t.sampleY, c) / 255);
}

// The first column and row of every tile are black: a one-pixel grid.
void MosaicHard(F& f)
{
    const Tile t = TileOf(f);
    if (t.mx != 0 && t.my != 0) {
        PutSample(f, t.sampleX, t.sampleY);
        return;
    }
    for (int c = 0; c < 3; ++c) f.PutChannel(c, 0);
}

} // namespace

FilterImageRunner MosaicFilterRunner(int index)
{
    switch (index) {
    case 24: return RunFilterKernel<Mosaic3>;
    case 25: return RunFilterKernel<MosaicSoft>;
    case 26: return RunFilterKernel<MosaicHard>;
    default: return nullptr;
    }
}
