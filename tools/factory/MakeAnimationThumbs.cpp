// Draws the thumbnails of the frame size presets into the program folder's
// "Animation" folder at build time: "web.bmp" (a film frame with a globe) for
// the built-in web sizes and "user.bmp" (a film frame with a figure) for the
// user's own. Every pixel is computed here.
//
// Usage: make_animation_thumbs <program folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Builds two 48 by 36 pictures in memory and saves each as an uncompressed BMP. Each picture is
// painted in layers, the film strip first and the globe or figure over it; later pixels overwrite
// earlier ones, so the order of the calls matters. The exit code tells the build whether both
// files were written.
constexpr int kWidth = 48;
constexpr int kHeight = 36;

struct Rgb {
    uint8_t r, g, b;
};

class Picture {
public:
    Picture() : m_pixels(kWidth * kHeight, Rgb{0xF4, 0xF4, 0xF4}) {}
    void Set(int x, int y, Rgb c)
    {
        // Pixels outside the picture are dropped, so callers need no bounds checks of their own.
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) m_pixels[y * kWidth + x] = c;
    }
    // The far edges are exclusive: Fill(4, 7, 44, 29) paints columns 4 to 43 and rows 7 to 28.
    void Fill(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
    // The 24-bit file: rows bottom-up, each padded to four bytes.
    bool Write(const std::filesystem::path& path) const
    {
        // 48 * 3 = 144 is already a multiple of four; a width of 47 would give 141 and round up to
        // 144.
        const int row = (kWidth * 3 + 3) & ~3;
        const uint32_t pixelBytes = uint32_t(row) * kHeight;
        // 54 bytes are the 14-byte file header and the 40-byte info header. The zero fill also
        // supplies the reserved fields, "no compression" and the row padding, so only the other
        // fields are set below.
        std::vector<uint8_t> file(54 + pixelBytes, 0);
        // BMP fields are little-endian; storing them byte by byte avoids depending on the host's
        // byte order or struct padding.
        auto put16 = [&](size_t at, uint32_t v) { file[at] = uint8_t(v), file[at + 1] = uint8_t(v >> 8); };
        auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
        file[0] = 'B', file[1] = 'M';
        put32(2, uint32_t(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, kWidth);
        put32(22, kHeight);
        put16(26, 1);
        put16(28, 24);
        put32(34, pixelBytes);
        put32(38, 2835);
        put32(42, 2835);
        for (int y = 0; y < kHeight; ++y) {
            // Picture row 0 lands in the last file row, at 54 + 35 * 144 = 5094.
            uint8_t* out = &file[54 + size_t(kHeight - 1 - y) * row];
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = m_pixels[y * kWidth + x];
                out[3 * x] = c.b, out[3 * x + 1] = c.g, out[3 * x + 2] = c.r;
            }
        }
        FILE* f = std::fopen(path.string().c_str(), "wb");
        if (!f) return false;
        const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
        // The file is closed even after a short write, and a failure while flushing counts as
        // well.
        return std::fclose(f) == 0 && ok;
    }

private:
    std::vector<Rgb> m_pixels;
};

// A dark film strip with sprocket holes round a light picture area.
void FilmFrame(Picture& p, Rgb inside)
{
    const Rgb film{0x30, 0x34, 0x3C};
    p.Fill(2, 2, kWidth - 2, kHeight - 2, film);
    // Holes start at x = 5, 11, up to 41, each three pixels wide with three between them.
    for (int x = 5; x < kWidth - 5; x += 6) {
        p.Fill(x, 3, x + 3, 5, Rgb{0xF4, 0xF4, 0xF4});
        p.Fill(x, kHeight - 5, x + 3, kHeight - 3, Rgb{0xF4, 0xF4, 0xF4});
    }
    p.Fill(4, 7, kWidth - 4, kHeight - 7, inside);
}

void Globe(Picture& p)
{
    const double cx = kWidth / 2.0, cy = kHeight / 2.0, radius = 9.5;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > radius) continue;
            const double shade = 1.0 - 0.35 * d / radius;
            Rgb c{uint8_t(40 * shade), uint8_t(130 * shade), uint8_t(220 * shade)};
            // Meridians and parallels in lighter blue.
            const double lon = dx / std::sqrt(std::max(0.01, radius * radius - dy * dy));
            // lon is dx as a share of the disc's half-width on this row, so a fixed lon bends into
            // a meridian: near the equator 0.55 lies about 5.2 pixels from the centre, and closer
            // in towards the poles.
            if (std::fabs(std::fabs(lon) - 0.55) < 0.08 || std::fabs(dx) < 0.6 || std::fabs(dy) < 0.6 ||
                std::fabs(std::fabs(dy) - 5.5) < 0.5)
                c = Rgb{150, 200, 250};
            // Tested last so that the rim covers the ends of the grid lines.
            if (d > radius - 1) c = Rgb{20, 70, 140};
            p.Set(x, y, c);
        }
}

void Figure(Picture& p)
{
    const double cx = kWidth / 2.0;
    const Rgb body{0xE0, 0x7A, 0x28};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = x + 0.5 - cx;
            const double headY = y + 0.5 - 14.0;
            if (dx * dx + headY * headY <= 16.0) p.Set(x, y, body);
            const double shoulderY = y + 0.5 - 29.0;
            // Only the upper part of an ellipse 9 wide and 8 high from its centre at y = 29; the
            // row limit stops it at the picture area's lower edge.
            if (y >= 20 && y < kHeight - 7 && dx * dx / 81.0 + shoulderY * shoulderY / 64.0 <= 1.0) p.Set(x, y, body);
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_animation_thumbs <program folder>\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "Animation";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Picture web;
    FilmFrame(web, Rgb{0xDD, 0xEE, 0xFF});
    Globe(web);
    Picture user;
    FilmFrame(user, Rgb{0xFF, 0xF2, 0xDD});
    Figure(user);
    if (!web.Write(folder / "web.bmp") || !user.Write(folder / "user.bmp")) {
        std::fprintf(stderr, "make_animation_thumbs: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    return 0;
}
