// libFuzzer target for a scene's stored state: the timeline, the object
// entries, the groups and the default style read from arbitrary bytes into a
// document. A state that loads is stored again, and the stored form must load;
// one that is refused leaves the document's drawing as it was.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_SceneStateFuzz corpus/ -max_total_time=300

#include "document/VistrelDoc.h"
#include "fuzz/RenderCap.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Loading renders every object; this target is about the reader, so the
// shared render cap ends an input whose render would be huge.
CVistrelDoc& Document()
{
    static CVistrelDoc* doc = [] {
        fuzz::LimitRenderSize();
        return new CVistrelDoc;
    }();
    return *doc;
}

void Load(CVistrelDoc& doc, BYTE* data, size_t size)
{
    CMemFile file(data, static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    doc.SerializeSceneState(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVistrelDoc& doc = Document();
    doc.DeleteAllObjects();
    doc.DeleteAllGroups();
    doc.Objects.push_back(std::make_unique<CDrawObject>());
    const CDrawObject* sentinel = doc.Objects.front().get();
    try {
        Load(doc, const_cast<BYTE*>(data), size);
    } catch (CException* e) {
        e->Delete();
        if (doc.Objects.size() != 1 || doc.Objects.front().get() != sentinel) std::abort();
        return 0;
    }
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        doc.SerializeSceneState(ar);
    }
    std::vector<BYTE> bytes(stored.GetBufferPtr(), stored.GetBufferPtr() + stored.GetLength());
    Load(doc, bytes.data(), bytes.size());  // a state we wrote must load: an exception here is a finding
    return 0;
}
