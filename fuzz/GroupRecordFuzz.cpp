// libFuzzer target for the group record of a project file: whatever the
// bytes hold, reading ends in a group or an archive error, and a group that
// was read stores again and answers lookups by index.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_GroupRecordFuzz corpus/ -max_total_time=300

#include "objects/Group.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGroup group;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        group.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        group.Serialize(ar);
    }
    for (int i = -1; i <= group.Members.GetSize(); ++i) group.IsMember(group.GetName(i));
    return 0;
}
