/*
 * Saves a compiled AngelScript module into a CBytecodeStream, loads it back and checks the
 * stream's own bounds. Compile builds the module, the first test writes its bytecode to one stream
 * and reads it through a second stream made from those bytes, and RunInt executes the loaded copy.
 * The second test calls Write and Read directly, without an engine.
 */
#include "engine/script/BytecodeStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bytecode_stream_test {

using namespace torvane;

// A module compiled from source in a fresh engine; the engine is the caller's to release.
asIScriptModule* Compile(asIScriptEngine* engine, const char* name, const char* source)
{
    asIScriptModule* module = engine->GetModule(name, asGM_ALWAYS_CREATE);
    module->AddScriptSection("Script", source, std::strlen(source));
    return module->Build() >= 0 ? module : nullptr;
}

// A missing main and a run that does not finish both give -1, so a script checked with this must
// return another number. The context is released whichever way Execute ends.
int RunInt(asIScriptEngine* engine, asIScriptModule* module)
{
    asIScriptFunction* f = module->GetFunctionByDecl("int main()");
    if (!f)
        return -1;
    asIScriptContext* context = engine->CreateContext();
    context->Prepare(f);
    const int result = context->Execute() == asEXECUTION_FINISHED ? static_cast<int>(context->GetReturnDWord()) : -1;
    context->Release();
    return result;
}


TEST(BytecodeStream, AModuleSavedThroughItLoadsAndRunsAgain)
{
    asIScriptEngine* engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    ASSERT_NE(engine, nullptr);
    asIScriptModule* module = Compile(engine, "a", "int twice(int v) { return v * 2; } int main() { return twice(21); }");
    ASSERT_NE(module, nullptr);
    CBytecodeStream saved;
    ASSERT_EQ(module->SaveByteCode(&saved), 0);
    EXPECT_GT(saved.Size(), 0u);

    CBytecodeStream load(saved.Data(), saved.Size());
    asIScriptModule* copy = engine->GetModule("b", asGM_ALWAYS_CREATE);
    ASSERT_GE(copy->LoadByteCode(&load), 0);
    EXPECT_EQ(RunInt(engine, copy), 42);
    engine->ShutDownAndRelease();
}

TEST(BytecodeStream, GrowsInStepsAndNeverReadsPastItsBytes)
{
    CBytecodeStream stream;
    std::vector<BYTE> block(CBytecodeStream::kGrowStep + 5, 7);
    ASSERT_EQ(stream.Write(block.data(), static_cast<asUINT>(block.size())), 0);
    ASSERT_EQ(stream.Write("ab", 2), 0);
    EXPECT_EQ(stream.Size(), block.size() + 2);

    const BYTE bytes[3] = {1, 2, 3};
    CBytecodeStream load(bytes, 3);
    BYTE out[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(load.Read(out, 2), 0);
    // One byte is left when three are asked for. Read delivers that byte, zeroes the other two
    // places and reports -1, so the 9s are gone and the buffer holds 1, 2, 3, 0, 0.
    EXPECT_EQ(load.Read(out + 2, 3), -1);
    EXPECT_EQ(std::vector<BYTE>(out, out + 5), (std::vector<BYTE>{1, 2, 3, 0, 0}));
    EXPECT_EQ(load.Read(out, 1), -1);
    EXPECT_EQ(out[0], 0);
}

}  // namespace bytecode_stream_test
