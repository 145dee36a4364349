// libFuzzer target for the drawing-object record: one record read from
// arbitrary bytes, with its nested state records, package block and warp
// grid; a record that loads is stored again, and the stored form must load.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_ObjectRecordFuzz corpus/ -max_total_time=300

#include "fuzz/RenderCap.h"
#include "objects/DrawObject.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::LimitRenderSize();
    CDrawObject object;
    try {
        CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
        CArchive ar(&file, CArchive::load);
        object.SerializeObject(ar, 1);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        object.SerializeObject(ar, 0);
    }
    std::vector<BYTE> bytes(stored.GetBufferPtr(), stored.GetBufferPtr() + stored.GetLength());
    CDrawObject again;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    again.SerializeObject(ar, 1);  // a record we wrote must load: an exception here is a finding
    return 0;
}
