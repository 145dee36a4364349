// libFuzzer target for the script node's record, read by the engine library:
// source, bytecode size and bytes, time-out. A damaged record is refused; a
// record that loads stores again to the same bytes, and its source goes to
// the script compiler (a file's script is compiled when its node runs), but
// is never run. Build and run as fuzz/KitReadersFuzz.cpp describes, with the
// target fuzz_ScriptRecordFuzz. The seeds in corpus/ScriptRecordFuzz are
// records as our writer stores them.

#include "engine/script/AngelScriptEngine.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

using torvane::CAngelScriptEngine;

namespace {

// Longer sources add compile time, not new paths through the reader.
constexpr int kMaxCompiledSource = 2048;

CAngelScriptEngine& Compiler()
{
    static CAngelScriptEngine* host = [] {
        auto* made = new CAngelScriptEngine;
        made->CreateEngine();
        return made;
    }();
    return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::SilenceMessageBoxes();
    CAngelScriptEngine record;
    if (!fuzz::LoadAndStoreAgain(record, data, size))
        return 0;
    if (!record.GetSource().IsEmpty() && record.GetSource().GetLength() <= kMaxCompiledSource)
        Compiler().Build(record.GetSource());
    return 0;
}
