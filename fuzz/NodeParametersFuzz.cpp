// libFuzzer target for the nodes' parameters: one node of the catalogue, read
// from an effect file, its parameters then filled with the ends of their
// ranges and with values no panel offers (not a number, infinities, huge and
// negative), run on a small picture and on pictures at the edge of what a
// node accepts (a single pixel, one row, one column). Whatever the values,
// the run ends without a sanitizer report.
// Input: one byte choosing the picture, one byte n, n fill bytes (one per
// parameter, in order), then the effect file. The seeds are one effect file
// per node type written by our writer (fuzz_engine_seeds), with no fills.

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodeTypes.h"
#include "engine/NodfxFile.h"
#include "engine/nodes/GraphRunEx.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using namespace torvane;

int AnswerQuietly(const CString&, const CString&, UINT)
{
    return IDOK;
}

// Write File and the textures a file carries go to the documents folder: a
// scratch folder, removed at exit. No outside program is ever started.
struct Sandbox {
    Sandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "node-params-fuzz-XXXXXX").string();
        if (mkdtemp(&pattern[0])) {
            folder = pattern;
            setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
        }
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        VsSetMessageBoxHandler(&AnswerQuietly);
        CGraphRunEx::SetLaunchHook([](const CString&, const CString&) { return 0; });
        CGraphRunEx::SetConfirmHook([](const CString&, const CString&, const CString&) { return false; });
    }
    ~Sandbox()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
} g_sandbox;

// Nodes left out: the script (a final run of an endless script ends only
// when the graph is stopped), the image input (it reads whatever path it
// holds), outside programs and plug-ins; each has a reader target of its own.
bool Skipped(int type)
{
    return type == 7 || type == 102 || type == 106 || type == CGraphNode::kPluginTypeId;
}

double Fill(BYTE choice, double min, double max, double current)
{
    switch (choice % 12) {
    case 1: return min;
    case 2: return max;
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return std::numeric_limits<double>::infinity();
    case 5: return -std::numeric_limits<double>::infinity();
    case 6: return 1e300;
    case 7: return -1e300;
    case 8: return -1;
    case 9: return max + 1;
    case 10: return (min + max) / 2;
    case 11: return 2147483648.0;
    default: return current;
    }
}

struct PictureSize {
    int width, height;
};
constexpr PictureSize kSizes[] = {{37, 23}, {1, 1}, {61, 1}, {1, 47}, {128, 96}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size - 2 < data[1])
        return 0;
    const PictureSize picture = kSizes[data[0] % std::size(kSizes)];
    const uint8_t* fills = data + 2;
    const size_t fillCount = data[1];
    const size_t header = 2 + fillCount;

    CGraphMaster graph;
    CGraphParameter published;
    NodfxHeader nodfx;
    CMemFile file(const_cast<BYTE*>(data + header), static_cast<UINT>(size - header));
    if (LoadNodfxFile(file, graph, published, nodfx) != NodfxLoad::loaded || graph.GetNodeCount() != 3)
        return 0;
    CGraphNode* node = nullptr;
    for (int i = 0; i < graph.GetNodeCount(); ++i) {
        CGraphNode* n = graph.GetNodeAt(i);
        if (n && n->m_id != graph.m_mainImageId && n->m_id != graph.m_outputId)
            node = n;
    }
    if (!node || Skipped(node->m_typeId) || !FindNodeType(node->m_typeId))
        return 0;
    // A one-node graph: the main image into every input, the node into the Output.
    for (int input = 1; input <= node->m_numInputs && input <= 2; ++input)
        graph.Connect(graph.m_mainImageId, node->m_id, input);
    graph.Connect(node->m_id, graph.m_outputId, 1);

    CGraphParameter& params = node->GetParams();
    for (int i = 0; i < params.GetCount() && static_cast<size_t>(i) < fillCount; ++i) {
        double min = 0;
        double max = 0;
        params.GetRange(i, &min, &max);
        node->SetParamValue(i, Fill(fills[i], min, max, params.GetValue(i)));
        graph.OnNodeParamChanged(node, i);
    }

    CQuickBitmap main;
    main.Create(picture.width, picture.height);
    BYTE* bits = main.GetBits();
    for (size_t i = 0; i < static_cast<size_t>(picture.width) * picture.height * 4; ++i)
        bits[i] = static_cast<BYTE>(i * 29 + (i >> 7));
    graph.SetMainInput(bits, picture.width, picture.height);
    graph.SetViewContext(picture.width, picture.height, 0, 0, 1, 1, 1.0);
    graph.RunFullNow(nullptr);
    graph.SetMainInput(bits, picture.width, picture.height);
    graph.SetViewContext(picture.width * 4, picture.height * 4, 0, 0, 1, 1, 0.25);
    graph.RunQuickNow(nullptr);
    return 0;
}
