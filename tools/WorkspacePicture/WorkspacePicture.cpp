// Writes an effect file's workspace to a PNG file for people to look at, as a
// host of the drawing exports would show it after a preview run:
//   vistrel_workspace_picture <effect.nodfx> <out.png> [zoom]
// and writes the sample effects the tests and benchmarks use:
//   vistrel_workspace_picture --sample scenario|large|faces|controls|compositing|workspace <out.nodfx>

#include "engine/GraphMaster.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "engine/WorkspacePaint.h"
#include "engine/imaging/ISImageEx.h"
#include "platform/gdi/GuiApplication.h"
#include "tools/WorkspacePicture/WorkspaceSamples.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace torvane;

namespace {

int WriteSample(const char* name, const char* path)
{
    CGraphMaster graph;
    if (std::strcmp(name, "scenario") == 0)
        workspacesamples::BuildScenario(graph);
    else if (std::strcmp(name, "large") == 0)
        workspacesamples::BuildLarge(graph, 120, 6);
    else if (std::strcmp(name, "faces") == 0)
        workspacesamples::BuildFaces(graph);
    else if (std::strcmp(name, "compositing") == 0)
        workspacesamples::BuildCompositingFaces(graph);
    else if (std::strcmp(name, "workspace") == 0)
        workspacesamples::BuildWorkspaceFaces(graph);
    else if (std::strcmp(name, "controls") == 0) {
        workspacesamples::BuildLarge(graph, 120, 6);
        workspacesamples::AddControls(graph, 40);
    } else {
        std::fprintf(stderr, "unknown sample %s (scenario, large, faces, controls, compositing, workspace)\n", name);
        return 2;
    }
    if (!workspacesamples::WriteEffect(graph, path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// A preview run on a picture of soft colour bands, so previews and
// histograms have something to show.
void RunPreview()
{
    const int w = 320, h = 240;
    std::vector<unsigned char> image(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &image[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<unsigned char>(x * 255 / w);
            p[1] = static_cast<unsigned char>(y * 255 / h);
            p[2] = static_cast<unsigned char>(128 + 100 * std::sin(x * 0.05));
            p[3] = 255;
        }
    torvane_ProcessQuickImageNoMT(image.data(), w, h, nullptr, w * 4, h * 4, 0.25);
}

int Render(const char* effect, const char* out, float zoom)
{
    const std::string path(effect);
    if (!torvane_LoadNodfx(std::wstring(path.begin(), path.end()).c_str())) {
        std::fprintf(stderr, "cannot load %s\n", effect);
        return 1;
    }
    RunPreview();
    CGraphMaster* graph = CurrentGraph();
    int left = 1 << 30, top = 1 << 30;
    for (int i = 0; i < graph->GetNodeCount(); ++i) {
        left = std::min(left, graph->GetNodeAt(i)->m_x);
        top = std::min(top, graph->GetNodeAt(i)->m_y);
    }
    // The extent holds the boxes; group frames and labels reach a little further.
    constexpr int kMargin = 40;
    int w = 0, h = 0;
    torvane_GetDrawSize(w, h);
    w += 2 * kMargin;
    h += 2 * kMargin;
    const int pw = static_cast<int>(w * zoom), ph = static_cast<int>(h * zoom);
    DibCanvas canvas(pw, ph);
    if (!canvas.Bits()) {
        std::fprintf(stderr, "picture too large: %d x %d\n", pw, ph);
        return 1;
    }
    torvane_Draw(canvas.Dc(), 20 + kMargin - left, 20 + kMargin - top, CRect(0, 0, w, h), zoom, 0);
    // The drawing leaves alpha as GDI does; the picture is opaque.
    BYTE* bits = canvas.Bits();
    for (size_t i = 0, n = static_cast<size_t>(pw) * ph; i < n; ++i)
        bits[i * 4 + 3] = 255;
    if (!CISImageEx::SaveBGRAAsPNG(CString::FromUtf8(out), canvas.Bits(), pw, ph)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    std::printf("%s: %d x %d at zoom %.2f, %d nodes\n", out, pw, ph, zoom, graph->GetNodeCount());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--sample") == 0)
        return WriteSample(argv[2], argv[3]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <effect.nodfx> <out.png> [zoom]\n       %s --sample scenario|large <out.nodfx>\n",
                     argv[0], argv[0]);
        return 2;
    }
    VsEnsureGuiApplication();
    const float zoom = argc > 3 ? static_cast<float>(std::atof(argv[3])) : 1.0f;
    if (!(zoom > 0.1f && zoom <= 4.0f)) {
        std::fprintf(stderr, "zoom must lie between 0.1 and 4\n");
        return 2;
    }
    const int result = Render(argv[1], argv[2], zoom);
    torvane_CleanMemory();
    return result;
}
