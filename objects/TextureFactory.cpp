/*
 * Fills a pixel buffer of four bytes per pixel with one of fourteen procedural patterns, worked
 * out pixel by pixel from eight byte parameters. The setters only store the target, pattern number
 * and parameters; Generate then walks the target row by row, derives each pixel's distance and
 * angle from the centre and hands them to one pattern method. That method returns three channel
 * values, which Generate limits to 0..255 and stores in the byte order belonging to the pattern.
 * The spiral patterns also carry state from one pixel to the next, so the scan order is part of
 * their picture.
 */
#include "objects/TextureFactory.h"

#include "platform/framework/Constants.h"
#include "platform/framework/Random.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// Integer steps wrap around in 32 bits as stored pictures expect; they are
// formed in 64 bits and folded back before any division, comparison or
// conversion, which gives the same values without signed overflow.
inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Truncation toward zero; a value outside int32 (or NaN) gives the integer
// indefinite value the processor's conversion gives.
inline int32_t T(double v)
{
    // The lower bound is one below INT32_MIN because -2147483648.9 still truncates into range. NaN
    // fails both comparisons, so the negated test catches it too.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}
inline int32_t Ts(float v) { return T(static_cast<double>(v)); }

// A zero divisor gives 0, and INT32_MIN / -1, whose quotient does not fit, gives the wrapped value
// INT32_MIN.
inline int32_t Div(int32_t a, int32_t b)
{
    if (b == 0) return 0;
    if (a == INT32_MIN && b == -1) return INT32_MIN;
    return a / b;
}
// The result takes the sign of a, so Mod(-5, 1024) is -5; that is harmless for a phase passed to a
// sine.
inline int32_t Mod(int32_t a, int32_t b)
{
    if (b == 0 || (a == INT32_MIN && b == -1)) return 0;
    return a % b;
}
// INT32_MIN has no positive counterpart in 32 bits and comes back unchanged, so the result can be
// negative in that one case.
inline int32_t Abs(int32_t v) { return Wrap(std::llabs(static_cast<int64_t>(v))); }

// With kObjectAnglePi as half a turn, 1024 angle steps make a full turn and 256 a quarter.
inline double SinK(int32_t n) { return std::sin(n * kObjectAnglePi / 512); }
inline double CosK(int32_t n) { return std::cos(n * kObjectAnglePi / 512); }
inline int32_t AtanK(int32_t p, int32_t q)
{
    return (p == 0 && q == 0) ? 0 : T(std::atan2(double(p), double(q)) * 512 / kObjectAnglePi);
}
// The result spans -512..512, which is one full turn when it is used as an angle again;
// CrazyStrings nests calls this way.
inline int32_t S(int32_t n) { return T(512 * SinK(n)); }
inline int32_t C(int32_t n) { return T(512 * CosK(n)); }
// P/64 of a parameter: which of four working values it selects.
inline int Select(int p) { return T(p * 0.015625); }

inline int Clamp(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Destination byte (0 blue, 1 green, 2 red) of c1, c2, c3 for each pattern.
constexpr int RGB[3] = {2, 1, 0};
constexpr int RBG[3] = {2, 0, 1};
constexpr int BGR[3] = {0, 1, 2};
constexpr int GRB[3] = {1, 2, 0};
// Indexed by pattern number. Pattern 11 uses GRB, so its c1 goes to green, c2 to red and c3 to
// blue.
const int* const kChannels[14] = {BGR, RGB, RGB, RGB, RGB, RGB, RGB, RGB, BGR, BGR, RGB, GRB, BGR, RBG};

} // namespace

// The second value is the number Generate switches on; it does not follow the order of the list.
const CTextureFactory::PatternName CTextureFactory::kPatternNames[14] = {
    {"Rainbow Cone 1", 1},   {"Rainbow Cone 2", 13},  {"Rainbow Cone 3", 8},         {"Rainbow Beams 1", 2},
    {"Rainbow Beams 2", 12}, {"Spiral Mirror 1", 0},  {"Spiral Mirror 2", 10},       {"Spiral Mirror 3", 11},
    {"Magic Cells", 3},      {"Psycho Lolly A", 4},   {"Psycho Lolly B", 5},         {"Psycho Lolly C", 6},
    {"Spectral Polarization", 7}, {"Crazy Strings", 9}};

struct CTextureFactory::Pixel {
    // W and H are the target size, hw and hh its halves, hd half its diagonal; r and a are the
    // pixel's distance and angle from the centre.
    int32_t x, y, W, H, hw, hh, hd, r, a;
};

CTextureFactory::CTextureFactory()
{
    // The generator's stream is shared with other callers on this thread;
    // seeding and the three discarded draws keep their sequences where they were.
    VsSrand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < 3; ++i) (void)VsRand();
}

void CTextureFactory::SetTarget(BYTE* pixels, int width, int height)
{
    // Only the pointer is kept, so the buffer must stay valid through Generate and hold width *
    // height * 4 bytes, with no padding between rows.
    m_target = pixels;
    m_width = width;
    m_height = height;
}

// Numbers above 13 are stored as they are; Generate draws them as pattern 0.
void CTextureFactory::SetPattern(int pattern) { m_pattern = pattern < 0 ? 0 : pattern; }

void CTextureFactory::SetParams(int first, int second, int third)
{
    // Bytes are taken lowest first, so first = 0x030201 gives parameters 1, 2, 3. The mask keeps
    // each in 0..255, which holds Select to 0..3 and so inside the four-entry tables it indexes.
    const int words[8] = {first, first >> 8, first >> 16, second, second >> 8, second >> 16, third, third >> 8};
    for (int i = 0; i < 8; ++i) m_params[i] = words[i] & 0xFF;
}

void CTextureFactory::Generate()
{
    if (!m_target || m_width <= 0 || m_height <= 0) return;
    // Without this reset a spiral would start from the last pixel of the previous run and the same
    // settings would give different pictures.
    std::fill(std::begin(m_state), std::end(m_state), 0);
    const int pattern = (m_pattern >= 0 && m_pattern <= 13) ? m_pattern : 0;
    const int* channels = kChannels[pattern];
    Pixel p{};
    p.W = m_width;
    p.H = m_height;
    p.hw = p.W / 2;
    p.hh = p.H / 2;
    // For 640 × 480 the diagonal is 800, so hd is 400.
    p.hd = T(std::sqrt(double(Wrap(int64_t(p.W) * p.W + int64_t(p.H) * p.H))) * 0.5);
    if (p.hd == 0) p.hd = 1; // a 1 × 1 target: the patterns divide by hd
    BYTE* row = m_target;
    for (m_y = 0; m_y < m_height; ++m_y, row += size_t(m_width) * 4) {
        for (m_x = 0; m_x < m_width; ++m_x) {
            p.x = m_x;
            p.y = m_y;
            const int32_t dx = p.x - p.hw, dy = p.y - p.hh;
            p.r = T(std::sqrt(double(Wrap(int64_t(dx) * dx + int64_t(dy) * dy))));
            p.a = AtanK(dy, dx);
            int c[3]{};
            switch (pattern) {
            case 0: case 10: case 11: SpiralMirror(p, c); break;
            case 1: case 8: case 13: RainbowCone(p, c); break;
            case 2: case 12: RainbowBeams(p, c); break;
            case 3: MagicCells(p, c); break;
            case 4: case 5: case 6: PsychoLolly(p, c); break;
            case 7: SpectralPolarization(p, c); break;
            default: CrazyStrings(p, c); break;
            }
            BYTE* px = row + size_t(m_x) * 4;
            // The fourth byte of the pixel is left as it was.
            for (int i = 0; i < 3; ++i) px[channels[i]] = BYTE(Clamp(c[i]));
        }
    }
}

void CTextureFactory::RainbowCone(const Pixel& p, int c[3]) const
{
    const int32_t R = Div(Wrap(int64_t(255) * p.r), p.W);
    const int32_t X = Div(Wrap(int64_t(255) * p.x), p.W);
    const int32_t Y = Div(Wrap(int64_t(255) * p.y), p.H);
    constexpr double k = 255.0 / 511.0;
    // The last ramp is the angle folded at the horizontal axis: both halves run from 0 on the
    // right of the centre to 255 on the left, so they meet without a seam.
    const int32_t g[4] = {R - X, R - Y, X - Y, p.y < p.hh ? T(255 - (p.a + 511) * k) : T((p.a - 1) * k)};
    const int* P = m_params;
    // The offset is 0 at P = 128 and -255 at P = 0; Abs folds negative sums back up instead of
    // letting them clamp to black.
    for (int i = 0; i < 3; ++i) c[i] = Abs(Wrap(int64_t(T(1.9921875 * P[i] - 255)) + g[Select(P[3 + i])]));
}

void CTextureFactory::RainbowBeams(const Pixel& p, int c[3]) const
{
    // Angles seen from the four corners, each within a quarter turn, 0..256.
    int32_t g[4] = {AtanK(p.y, p.x), AtanK(p.H - p.y, p.x), AtanK(p.y, p.W - p.x), AtanK(p.H - p.y, p.W - p.x)};
    const int* P = m_params;
    if (P[6] < 128)
        for (int32_t& v : g) v = 255 - v;
    for (int i = 0; i < 3; ++i) c[i] = (P[i] - 128) + g[Select(P[3 + i])];
}

void CTextureFactory::SpiralMirror(const Pixel& p, int c[3])
{
    const int* P = m_params;
    // m and n still hold what the previous pixel left. The colours below depend on the position
    // only through them, so they must be computed before the two are updated at the end.
    int32_t& m = m_state[0];
    int32_t& n = m_state[1];
    const int32_t ph = (P[6] >= 91 && P[6] <= 180) ? T(7.8125 * P[6]) + p.a : 0;
    int32_t rho;
    if (P[6] <= 180) {
        // Distance of (m, n) from a point on the m axis; at P[3] = 128 that point is the origin.
        const int64_t d = int64_t(m) - T(500 - 3.90625 * P[3]);
        rho = T(std::sqrt(double(Wrap(d * d + int64_t(n) * n))));
    } else {
        rho = Abs(Wrap(int64_t(T(3.953125 * P[3])) - n + m));
    }
    const int32_t cx = T(1.30078125 * P[5]) + p.hw;
    const int32_t cy = T(SinK(T(0.87890625 * P[4] + 30)) * rho + p.hh);
    const int32_t phi = AtanK(cy, cx);
    const int32_t h = Abs(Wrap(int64_t(cx) - cy)) / 2;
    const int32_t v = T(SinK(phi) * h + p.hh) / 5;
    const int32_t psi = 2 * AtanK(h, phi);
    const int32_t d = Abs(Wrap(int64_t(phi) - h));
    c[0] = Abs(Wrap(int64_t(Abs(Wrap(int64_t(psi) - T(0.87890625 * P[7]) - d))) - T(0.234375 * P[7] - 60) - v));
    c[1] = Abs(Wrap(int64_t(Abs(Wrap(int64_t(psi) - T(0.41015625 * P[7] - 25) - d))) - T(30 - 0.37109375 * P[7]) - v));
    c[2] = Abs(Wrap(int64_t(Abs(Wrap(int64_t(psi) - T(150 - 0.859375 * P[7]) - d))) - v));

    const int32_t k = T(CosK(Div(Wrap(int64_t(T(1.9609375 * P[1] + 10)) * p.a * 14), 1024)) * 512);
    m = T(CosK(Wrap(int64_t(ph) - Div(Wrap(int64_t(T(13.359375 * P[0] + 180)) * p.r), p.hd))) * 512);
    // P[2] blends n from k / 4 at 0 towards 3 * k: with k = 512 it gives 128 at 0 and 832 at 128.
    n = T((3 * k - k / 4) * 0.00390625 * P[2] + k / 4);
}

void CTextureFactory::MagicCells(const Pixel& p, int c[3]) const
{
    const int* P = m_params;
    const int32_t inner1 = T(-512 * CosK(Div(Wrap(int64_t(16) * P[1] * p.y), p.hd)));
    const int32_t s1 = S(Wrap(int64_t(Div(Wrap(int64_t(32) * P[0] * p.x), p.hd)) - inner1));
    const int32_t inner2 = T(-512 * CosK(Div(Wrap(int64_t(16) * P[3] * p.x), p.hd)));
    const int32_t s2 = T(-512 * SinK(Wrap(int64_t(Div(Wrap(int64_t(32) * P[2] * p.y), p.hd)) - inner2)));
    const int32_t w = Wrap(32 * (int64_t(s1) - s2));
    const int32_t b = T(255 - 1.9921875 * P[4]);
    for (int i = 0; i < 3; ++i) {
        // A triangle wave of period 512 keeps the channel in 0..255: 200 stays 200, 300 gives 211
        // and 512 gives 0. The unsigned form folds negative values as well, so -1 gives 0.
        const uint32_t t = static_cast<uint32_t>(Wrap(int64_t(Wrap(int64_t(w) * P[5 + i]) / 128 / 128) - b));
        c[i] = (t & 256) ? int(511 - (t & 511)) : int(t & 255);
    }
}

void CTextureFactory::PsychoLolly(const Pixel& p, int c[3]) const
{
    const int* P = m_params;
    auto wave = [&](int turns, int speed) {
        // The angle is multiplied by a whole number, 1 to 23, so the wave joins up where the angle
        // jumps from 512 to -512.
        const int32_t phase = Mod(Wrap((int64_t(T(0.0625 * turns - 8)) * p.r + p.a) * T(0.08984375 * speed + 1)), 1024);
        return (512 + S(phase)) / 4;
    };
    const int32_t w1 = wave(P[3], P[0]);
    const int32_t w2 = wave(P[4], P[1]);
    auto mix = [&](bool low, bool high, int q) {
        const int32_t lo = low ? std::min(w1, w2) : w1 - w2;
        const int32_t hi = high ? std::max(w1, w2) : w2 - w1;
        // q = 64 gives lo and q = 192 gives hi; values outside that span extrapolate and rely on
        // the clamp in Generate.
        return T((hi - lo) * 0.0078125 * (q - 64) + lo);
    };
    auto diff = [&](int q) { return (std::abs(w1 - w2) * q) / 128; };
    auto bit = [&](int n) { return (P[2] >> n & 1) != 0; };
    const int pattern = m_pattern;
    if (pattern == 6 && !bit(7))
        c[0] = T(512 * SinK(Div(Wrap(int64_t(w1) * w2), P[5] + 32))) / 2;
    else if (pattern == 6)
        c[0] = mix(true, true, P[5]);
    else
        c[0] = mix(bit(7), bit(4), P[5]);
    if (pattern == 4) {
        c[1] = mix(bit(6), bit(3), P[6]);
        c[2] = mix(bit(5), bit(2), P[7]);
    } else {
        c[1] = bit(6) ? mix(true, true, P[6]) : diff(P[6]);
        c[2] = bit(5) ? mix(true, true, P[7]) : diff(P[7]);
    }
}

void CTextureFactory::SpectralPolarization(const Pixel& p, int c[3]) const
{
    const int* P = m_params;
    // The coordinates are percentages of the size, narrowed to float; keeping them in double could
    // move later truncations and change pixels.
    const float fx = static_cast<float>(100.0 * p.x / p.W);
    const float fy = static_cast<float>(100.0 * p.y / p.H);
    const float rr = static_cast<float>(200.0 * p.r / p.hd);
    auto Sf = [](int32_t q, float f) { return S(Ts(static_cast<float>(q) * f)); };
    auto Cf = [](int32_t q, float f) { return C(Ts(static_cast<float>(q) * f)); };

    const float z = static_cast<float>(T(0.0546875 * P[0] - 10)) * fy;
    // std::sin takes z in radians here, unlike Sf and Cf, which count 1024 steps to the turn.
    const int32_t e1 = Ts(static_cast<float>(p.a) - std::sin(z) - static_cast<float>(Cf(T(0.1328125 * P[0] - 4), fx)));
    const int32_t e2 = p.a - Cf(T(0.03125 * P[1] - 4), fx) - Sf(T(0.1640625 * P[1] - 32), fy);
    const int32_t rho = Ts(static_cast<float>(S(Ts(fy))) + rr - static_cast<float>(C(Ts(fx))));
    const int32_t sigma = Ts(rr - static_cast<float>(T(0.390625 * P[3])) + static_cast<float>(Sf(T(0.0390625 * P[4]), fy)) -
                             static_cast<float>(Cf(T(0.078125 * P[4] - 10), fx)));
    const int32_t q3 = 4 * P[2], q4 = 4 * P[3];
    // Neither term is negative, so their sum is zero only when both are; this guards the divisions
    // by q3 + q4.
    const bool flat = q3 == 0 && q4 == 0;

    // Maps a difference of -q3..q3 onto 0..255: with q3 = 512, a difference of 0 gives 127.
    const int32_t c1 = q3 == 0 ? 255
                               : T((int64_t(T(CosK(e1) * rho + p.hw)) - T(SinK(e2) * sigma + p.hh) + q3) *
                                   (255.0 / (2 * q3)));
    // c1 goes in unclamped, and c3 later uses both c1 and c2, so the three must be computed in
    // this order.
    const int32_t m2 = Wrap(int64_t(T(0.09765625 * P[4])) * c1);
    const int32_t c2 =
        flat ? 255
             : T((int64_t(T(CosK(Wrap(int64_t(m2) - Cf(T(0.1328125 * P[0] - 4), fx) - Sf(T(0.0546875 * P[0] - 10), fy))) * rho +
                              p.hw)) -
                  T(SinK(Wrap(int64_t(m2) - Cf(T(0.1328125 * P[1] - 4), fx) - Sf(T(0.1640625 * P[1] - 32), fy))) * rho + p.hh) +
                  q4) *
                 (255.0 / (q3 + q4)));
    const int32_t u = Wrap(4 * int64_t(c1) - Cf(T(0.1328125 * P[0] - 4), fx) - Sf(T(0.0546875 * P[0] - 10), fy));
    const int32_t t = Wrap(4 * int64_t(c2) - Cf(T(0.03125 * P[0] - 4), fx) - Sf(T(0.1640625 * P[1] - 32), fy));
    const int32_t c3 =
        flat ? 255 : T((int64_t(T(CosK(u) * rho + p.hw)) - T(SinK(t) * rho + p.hh) + q3) * (255.0 / (q3 + q4)));
    c[0] = c1;
    c[1] = c2;
    c[2] = c3;
}

void CTextureFactory::CrazyStrings(const Pixel& p, int c[3]) const
{
    const int* P = m_params;
    // Spreads the columns over about one full turn, -511 to 512; a single column would divide by
    // zero and gets 512.
    const int32_t u = p.W == 1 ? 512 : T(1023.0 / (p.W - 1) * p.x - 511);
    const int32_t v = p.H == 1 ? 512 : T(1023.0 / (p.H - 1) * p.y - 511);
    const int32_t f = T(0.98828125 * P[0] + 2);
    const int32_t A = -S(16 * f + v);
    const int32_t B = S(8 * f + u);
    const int32_t Cc = S(S(2 * f + u) + S(4 * f + v));
    const int32_t D = S(u + 4 * f);
    const int32_t E = S(B + S(2 * f + v));
    // The halved sine spans -256..256 and P[1] scales it by 1/255 up to 254/255. Negative results
    // become 0 in Generate.
    c[0] = T((S(Cc - S(B - A)) / 2) * (T(0.9921875 * P[1] + 1) / 255.0));
    c[1] = T((S(Cc - S(D + S(8 * f + v))) / 2) * (T(0.9921875 * P[2] + 1) / 255.0));
    c[2] = T((S(E - S(D - A)) / 2) * (T(0.9921875 * P[3] + 1) / 255.0));
}
