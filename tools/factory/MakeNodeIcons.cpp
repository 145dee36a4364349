// Writes the node icons into a program folder at build time: every SVG of
// platform/uikit/node-icons becomes "Modules/<name>.png", 48 x 48, 24 bits.
// The engine adds a node's box colour to every byte of its icon, so the
// pictures lie on black and keep their colours dark enough to take it.
//   make_node_icons <svg folder> <program folder>
// The drawings are filled shapes only; each is flattened to polygons and
// filled with the non-zero rule at 4 x 4 samples a pixel.

#include "platform/svg/Svg.h"
#include "tools/factory/HaldImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 48;
constexpr int kSamples = 4;

struct Edge {
    float x0, y0, x1, y1;
};

void Flatten(const SvgPath& path, float scale, std::vector<Edge>& edges)
{
    if (path.points.empty())
        return;
    std::vector<SvgPoint> line{path.points[0]};
    for (size_t i = 1; i + 2 < path.points.size(); i += 3) {
        const SvgPoint p0 = line.back(), c1 = path.points[i], c2 = path.points[i + 1], p1 = path.points[i + 2];
        for (int k = 1; k <= 16; ++k) {
            const float t = k / 16.0f, u = 1 - t;
            line.push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p1.x,
                            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p1.y});
        }
    }
    line.push_back(path.points[0]);  // filled shapes are closed
    for (size_t i = 0; i + 1 < line.size(); ++i)
        edges.push_back({line[i].x * scale, line[i].y * scale, line[i + 1].x * scale, line[i + 1].y * scale});
}

// Coverage 0..1 of every pixel by the shape's paths.
std::vector<float> Coverage(const SvgShape& shape, float scale)
{
    std::vector<Edge> edges;
    for (const SvgPath& path : shape.paths)
        Flatten(path, scale * kSamples, edges);
    std::vector<float> cover(kSide * kSide, 0.0f);
    std::vector<std::pair<float, int>> crossings;
    for (int sy = 0; sy < kSide * kSamples; ++sy) {
        const float y = sy + 0.5f;
        crossings.clear();
        for (const Edge& e : edges) {
            if ((e.y0 <= y) == (e.y1 <= y))
                continue;
            const float x = e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            crossings.push_back({x, e.y1 > e.y0 ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            if (winding == 0)
                continue;
            const int from = std::max(0, static_cast<int>(std::ceil(crossings[i].first - 0.5f)));
            const int to = std::min(kSide * kSamples, static_cast<int>(std::ceil(crossings[i + 1].first - 0.5f)));
            for (int sx = from; sx < to; ++sx)
                cover[(sy / kSamples) * kSide + sx / kSamples] += 1.0f / (kSamples * kSamples);
        }
    }
    return cover;
}

bool Render(const std::filesystem::path& svg, const std::filesystem::path& png)
{
    SvgImage* image = SvgParseFile(CString::FromUtf8(svg.string()), "px", 96);
    if (!image || image->width <= 0)
        return false;
    const float scale = kSide / std::max(image->width, image->height);
    std::vector<float> rgb(kSide * kSide * 3, 0.0f);
    for (const SvgShape& shape : image->shapes) {
        if (shape.fill.type != SVG_PAINT_COLOR)
            continue;
        const uint32_t c = shape.fill.color;
        const float alpha = ((c >> 24) & 0xFF) / 255.0f * shape.opacity;
        const float colour[3] = {float(c & 0xFF), float((c >> 8) & 0xFF), float((c >> 16) & 0xFF)};
        const std::vector<float> cover = Coverage(shape, scale);
        for (int i = 0; i < kSide * kSide; ++i) {
            const float a = std::min(1.0f, cover[i]) * alpha;
            for (int k = 0; k < 3; ++k)
                rgb[i * 3 + k] += (colour[k] - rgb[i * 3 + k]) * a;
        }
    }
    SvgDelete(image);
    factory::RgbImage out(kSide, kSide, 8);
    for (size_t i = 0; i < rgb.size(); ++i)
        out.samples[i] = static_cast<uint16_t>(std::clamp(std::lround(rgb[i]), 0L, 255L));
    // A new file renamed over the old one: a build never leaves half a picture.
    const std::filesystem::path partial = png.string() + ".part";
    if (!factory::WritePng(partial.string(), out))
        return false;
    std::error_code ec;
    std::filesystem::rename(partial, png, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_node_icons <svg folder> <program folder>\n");
        return 2;
    }
    const std::filesystem::path modules = std::filesystem::path(argv[2]) / "Modules";
    std::error_code ec;
    std::filesystem::create_directories(modules, ec);
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::filesystem::path target = modules / (entry.path().stem().string() + ".png");
        if (!Render(entry.path(), target)) {
            std::fprintf(stderr, "make_node_icons: cannot draw %s\n", entry.path().string().c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
