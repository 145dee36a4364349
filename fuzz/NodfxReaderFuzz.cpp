// libFuzzer target for effect-graph files: the whole loader from memory.
// Whatever the bytes hold, loading ends in a graph, a refusal or a clean
// default graph; a graph that was read stores again and reads back.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_NodfxReaderFuzz corpus/ -max_total_time=300
// The seeds in corpus/NodfxReader were written by SerializeNodfxFile: the
// default graph, a graph with a pin, a script record, curves, a kept preview
// and a mask group, an embedded effect, one file of the older layout, and one
// holding the nodes with records of their own (mask, Parameters Group, light
// studio, film, external application), and one with a painted mask, whose
// GIF the mask node decodes while it reads.

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"
#include "engine/NodfxFile.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

int AnswerQuietly(const CString&, const CString&, UINT)
{
    return IDOK;
}

// Textures a file carries are written under the documents folder: keep them
// in a scratch folder, removed at exit. Refused files would fill the log with boxes.
struct ScratchDocuments {
    ScratchDocuments()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "nodfx-fuzz-XXXXXX").string();
        if (mkdtemp(&pattern[0])) {
            folder = pattern;
            setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
        }
        VsSetMessageBoxHandler(&AnswerQuietly);
    }
    ~ScratchDocuments()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
} g_scratch;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace torvane;
    CGraphMaster graph;
    CGraphParameter published;
    NodfxHeader header;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    if (LoadNodfxFile(file, graph, published, header) != NodfxLoad::loaded) {
        // A failed load leaves the default graph.
        if (graph.GetNodeCount() != 2)
            abort();
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        SerializeNodfxFile(ar, graph, published, header, 0);
    }
    out.SeekToBegin();
    CGraphMaster again;
    CGraphParameter againPublished;
    NodfxHeader againHeader;
    if (LoadNodfxFile(out, again, againPublished, againHeader) != NodfxLoad::loaded)
        abort();
    return 0;
}
