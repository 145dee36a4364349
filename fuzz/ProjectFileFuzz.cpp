// libFuzzer target for the project file: a whole ".pnv" read from arbitrary
// bytes into a new document (objects, textures, groups, every section, the
// animation). Reading ends in a document or an archive error; a document that
// was read is stored again, and what it stores loads and stores to the same
// bytes. Message boxes answer at once.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ProjectFileFuzz corpus/ -max_total_time=300

#include "fuzz/ProjectLoading.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PrepareProjectLoading();
    GetVistrelApp()->m_TextureBank.RemoveAll();
    CVistrelDoc doc;
    if (!fuzz::LoadFrom(data, size, [&](CArchive& ar) { doc.Serialize(ar); })) return 0;
    const fuzz::Bytes stored = fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); });
    CVistrelDoc again;
    if (!fuzz::MustLoad(stored, [&](CArchive& ar) { again.Serialize(ar); })) return 0;
    fuzz::MustMatch(fuzz::StoreWith([&](CArchive& ar) { again.Serialize(ar); }), stored);
    return 0;
}
