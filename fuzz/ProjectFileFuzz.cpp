// libFuzzer target for the project file: a whole ".pnv" read from arbitrary
// bytes into a new document (objects, textures, groups, every section, the
// animation). Reading ends in a document or an archive error; a document that
// was read is stored again, and what it stores loads and stores to the same
// bytes. Message boxes answer at once.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ProjectFileFuzz corpus/ -max_total_time=300

#include "fuzz/FuzzSupport.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Objects render as they load; a large one takes seconds under the
// sanitizers. This target is about the reader: a render past a megapixel
// ends the input as a refused record would.
constexpr long long kMaxRenderPixels = 1 << 20;

void Prepare()
{
    static const bool prepared = [] {
        fuzz::SilenceMessageBoxes();
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
        });
        // The preview renders the whole canvas, whose size comes from the file.
        GetVistrelApp()->m_bProjectPreview = 0;
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    GetVistrelApp()->m_TextureBank.RemoveAll();
    CVistrelDoc doc;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { doc.Serialize(ar); })) return 0;
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); });
    CVistrelDoc again;
    fuzz::MustLoad(stored, [&](CArchive& ar) { again.Serialize(ar); });
    if (fuzz::StoreWith([&](CArchive& ar) { again.Serialize(ar); }) != stored) std::abort();
    return 0;
}
