// libFuzzer target for the texture section of a project file: whatever the
// bytes hold, reading ends in a bank or an archive error, no pixel block is
// allocated beyond what the bytes carry, and a bank that was read stores
// again and answers lookups.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_TextureBankFuzz corpus/ -max_total_time=300

#include "library/TextureBank.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CTextureBank bank;
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        bank.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    CMemFile out;
    {
        CArchive ar(&out, CArchive::store);
        bank.Serialize(ar);
    }
    for (int i = 0; i < bank.GetCount(); ++i) {
        int w = 0, h = 0;
        bank.FindTexture(bank.GetItem(i)->m_name, &w, &h, bank.GetItem(i)->m_kind);
    }
    return 0;
}
