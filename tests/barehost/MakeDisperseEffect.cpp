// Writes the fixtures of the bare-host test: an effect of one Pixel Disperse
// node, the picture it runs on, and the bytes this process (linked as the
// program is) gets from running it through the library's exports.
//   MakeDisperseEffect <effect file> <expected output file>

#include "BareHostPicture.h"
#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "engine/TorvaneApi.h"
#include "engine/nodes/GraphPainterlyNodes.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace torvane;

    if (argc != 3)
        return 2;
    {
        CGraphMaster graph;
        const int disperse = graph.AddNode(CGraphDiffuse::kTypeId, 200, 100, nullptr);
        graph.Connect(graph.m_mainImageId, disperse, 1);
        graph.Connect(disperse, graph.m_outputId, 1);
        CFile file;
        if (!file.Open(CString::FromUtf8(argv[1]), CFile::modeCreate | CFile::modeWrite))
            return 1;
        CArchive ar(&file, CArchive::store);
        CGraphParameter published;
        NodfxHeader header;
        SerializeNodfxFile(ar, graph, published, header, 0);
    }
    const std::string effect = argv[1];
    const std::wstring widePath(effect.begin(), effect.end());
    torvane_ReInitGraph();
    if (torvane_LoadNodfx(widePath.c_str()) != 1)
        return 1;
    std::vector<unsigned char> picture = barehost::Picture();
    if (torvane_ProcessFullImageNoMT(picture.data(), barehost::kWidth, barehost::kHeight, nullptr) != 1)
        return 1;
    std::vector<unsigned char> out(picture.size());
    if (torvane_GetOutputBuffer(out.data(), barehost::kWidth, barehost::kHeight) != 1)
        return 1;
    torvane_CleanMemory();
    std::FILE* expected = std::fopen(argv[2], "wb");
    if (!expected)
        return 1;
    const bool written = std::fwrite(out.data(), 1, out.size(), expected) == out.size();
    return std::fclose(expected) == 0 && written ? 0 : 1;
}
