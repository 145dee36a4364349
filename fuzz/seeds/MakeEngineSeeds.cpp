// The engine targets' starting corpora, made by the engine's own writers:
// for NodeParametersFuzz one effect file per node type of the catalogue (the
// type alone between the main image and the Output, its parameters at their
// defaults), behind the target's two header bytes (first picture, no fills).
//   fuzz_engine_seeds <folder>

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodeTypes.h"
#include "engine/NodfxFile.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace torvane;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_engine_seeds <folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path folder = fs::path(argv[1]) / "NodeParametersFuzz";
    fs::create_directories(folder);
    for (int i = 0; const NodeTypeEntry* row = GetNodeTypeRow(i); ++i) {
        if (row->type == 0 || row->type == 1)
            continue;
        CGraphMaster graph;
        const int id = graph.AddNode(row->type, 200, 100, nullptr);
        if (!id)
            continue;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CGraphParameter published;
            NodfxHeader header;
            SerializeNodfxFile(ar, graph, published, header, 0);
        }
        std::ofstream out(folder / ("type-" + std::to_string(row->type) + ".seed"), std::ios::binary);
        const char prefix[2] = {0, 0};
        out.write(prefix, 2);
        out.write(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<std::streamsize>(file.GetLength()));
    }
    return 0;
}
