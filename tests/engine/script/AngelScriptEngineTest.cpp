/*
 * Runs small scripts through CAngelScriptEngine and checks the result code, the message list, the
 * warning and error rows and the tones each one leaves behind. A host needs CreateEngine and then
 * a successful Build before Run can execute anything. Run gives 0 for a finished script, 2 when
 * nothing could be run or the run was aborted, and 3 for a script exception, so the tests read the
 * messages to tell the cases of 2 apart. The last tests store and load the host's record, with
 * stored bytecode and with damaged bytes.
 */
#include "engine/NodfxFixtures.h"
#include "engine/script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace angel_script_engine_test {

using namespace scripttest;
using nodfxtest::LoadScriptRecord;

// Has no way out of its own, so a test that runs it must have the deadline, Abort or the stop
// query end it.
const CString kEndless = u"void main() { while (true) {} }";

Bytes StoreRecord(CAngelScriptEngine& host)
{
    CMemFile file;
    {
        // The archive is closed at the end of this block, which flushes its buffer; the file's
        // bytes are complete only after that.
        CArchive ar(&file, CArchive::store);
        host.Serialize(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}


TEST(AngelScriptEngine, CreatesItsEngineAndRunsNothingBeforeABuild)
{
    CAngelScriptEngine host;
    EXPECT_EQ(host.Build(u"void main() {}"), 2);
    host.CreateEngine();
    EXPECT_EQ(host.Run(), 2);
    // Every registration went through: a refused one reports a message.
    EXPECT_GE(host.Build(u"int x;"), 0);
    EXPECT_EQ(host.m_messages, std::vector<CString>{u"Missing correct declaration of main must be \"void main()"});
    EXPECT_EQ(CAngelScriptEngine::GetCurrent(), &host);
    // The marker shows that Run leaves the list alone when nothing is built. After a successful
    // build Run replaces the old messages, as the next test shows.
    host.m_messages = {u"kept"};
    EXPECT_EQ(host.Run(), 2);
    EXPECT_EQ(host.m_messages, std::vector<CString>{u"kept"});
    EXPECT_FALSE(host.IsRunning());
}

TEST(AngelScriptEngine, MainMustBeVoidWithoutArguments)
{
    ScriptRun run;
    CAngelScriptEngine& host = run.host;
    // Build accepts this main and reports success, but Run looks for the exact declaration void
    // main() and finds none.
    EXPECT_GE(host.Build(u"int main() { return 1; }"), 0);
    EXPECT_EQ(host.IsBuilt(), 1);
    EXPECT_EQ(host.m_messages.back(), u"Build OK");
    EXPECT_EQ(host.Run(), 2);
    EXPECT_EQ(host.m_messages, std::vector<CString>{u"Cannot find void main()"});

    // The source compiles, so the result is not negative, yet IsBuilt stays 0 for lack of a main.
    // Callers need both answers.
    EXPECT_GE(host.Build(u"void start() {}"), 0);
    EXPECT_EQ(host.IsBuilt(), 0);
    EXPECT_EQ(host.m_messages.back(), u"Missing correct declaration of main must be \"void main()");

    EXPECT_GE(host.Build(u"void main() {}"), 0);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_TRUE(host.m_messages.empty());
}

TEST(AngelScriptEngine, WarningsAndErrorsCarryTheirCodesAndRows)
{
    ScriptRun run;
    CAngelScriptEngine& host = run.host;
    // Rows count from 1 in the script text: the assignment of -1 to a uint is on row 3, the call
    // of an undeclared function on row 4.
    EXPECT_LT(host.Build(u"void main()\n{\n  uint a = -1;\n  nothing();\n}\n"), 0);
    EXPECT_EQ(host.IsBuilt(), 0);
    EXPECT_EQ(host.m_messages.back(), u"Build Failed");
    EXPECT_EQ(host.m_warningLines, std::vector<UINT>{3});
    EXPECT_EQ(host.m_errorLines, std::vector<UINT>{4});
    bool warning = false, error = false;
    for (const CString& m : host.m_messages) {
        // The literal is split after the escape because a hex escape takes every hex digit that
        // follows, and would swallow the 02 of the colour code.
        warning |= m.Find(u"\x0003" u"02,00>line 3 : WARNING : ") == 0 && m.Right(1) == u"\n";
        error |= m.Find(u"\x0003" u"00,04>line 4 : ERROR : ") == 0;
    }
    EXPECT_TRUE(warning);
    EXPECT_TRUE(error);
    // A new build starts with empty lists.
    host.Build(u"void main() {}");
    EXPECT_TRUE(host.m_warningLines.empty());
    EXPECT_TRUE(host.m_errorLines.empty());
}

TEST(AngelScriptEngine, ProtectedRunsEndAtTheirDeadlineWhateverTheyLoopOn)
{
    ToneLog tones;
    // Every reading of the clock moves it on by 50 ms: a one-second time-out
    // passes after some twenty suspension points.
    SteppingClock clock(50);
    // The recursive script belongs here too: with protection on, the deadline ends it before the
    // stack overflows. In the do loop, the || true keeps it going even once i has wrapped below
    // zero.
    const CString scripts[] = {
        kEndless,
        u"void main() { for (;;) {} }",
        u"void main() { int i = 0; do { i++; } while (i >= 0 || true); }",
        u"void f(int n) { f(n + 1); }\nvoid main() { f(0); }",
    };
    for (const CString& source : scripts) {
        SCOPED_TRACE(source.ToUtf8());
        ScriptRun run;
        run.host.m_timeout = 1;
        run.host.m_loopProtection = 1;
        EXPECT_EQ(run.Run(source, nullptr, nullptr), 2);
        EXPECT_EQ(run.host.m_messages,
                  (std::vector<CString>{u"\x0003" u"00,04Infinite Loop Protection Engaged", u"Script aborted"}));
        EXPECT_FALSE(run.host.IsRunning());
    }
    // The log spans all four scripts, so eight entries make two per aborted run.
    EXPECT_EQ(ToneLog::Tones().size(), 8u);
    EXPECT_EQ(ToneLog::Tones()[0], (std::pair<DWORD, DWORD>{392, 200}));
}

TEST(AngelScriptEngine, UnprotectedRunsEndOnAbortFromAnotherThread)
{
    ToneLog tones;
    ScriptRun run;
    run.host.m_loopProtection = 0;
    run.host.Build(kEndless);
    int result = -1;
    std::thread runner([&] { result = run.host.Run(); });
    // Abort waits until the run is seen to be under way, since a call made earlier could come
    // before there is anything to stop.
    while (!run.host.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.host.Abort();
    // The runner writes result without a lock, so it may be read only after the join.
    runner.join();
    EXPECT_EQ(result, 2);
    EXPECT_EQ(run.host.m_messages.back(), u"Script aborted");
    // The context went with the abort; the next run makes another.
    EXPECT_FALSE(run.host.IsRunning());
}

TEST(AngelScriptEngine, TheStopQueryEndsARunAtItsNextSuspensionPoint)
{
    ToneLog tones;
    ScriptRun run;
    int asked = 0;
    // The query says no 100 times and yes on the 101st call, so a count above 100 proves that the
    // run went on until the query ended it.
    run.host.SetStopQuery([&] { return ++asked > 100; });
    EXPECT_EQ(run.Run(kEndless, nullptr, nullptr), 2);
    EXPECT_GT(asked, 100);
    EXPECT_EQ(run.host.m_messages.back(), u"Script aborted");
}

TEST(AngelScriptEngine, ExceptionsAreReportedWithLineFunctionAndText)
{
    ToneLog tones;
    ScriptRun run;
    CAngelScriptEngine& host = run.host;
    // The image is 4 pixels wide, so its columns are 0 to 3 and x = 4 is the first one outside.
    EXPECT_EQ(run.Run(u"void main()\n{\n  image@ a = image(4, 4);\n  a.Red(4, 0) = 1;\n}\n", nullptr, nullptr), 3);
    ASSERT_EQ(host.m_messages.size(), 4u);
    EXPECT_EQ(host.m_messages[0], u"\x0003" u"00,04Exception");
    EXPECT_EQ(host.m_messages[1].Left(6), u"line: ");
    EXPECT_EQ(host.m_messages[2], u"func: void main()");
    EXPECT_EQ(host.m_messages[3], u"desc: X Out of range");
    EXPECT_EQ(host.m_errorLines.size(), 1u);
    EXPECT_EQ(ToneLog::Tones(), (std::vector<std::pair<DWORD, DWORD>>{{892, 200}, {392, 200}}));
    // The context stays and serves the next run.
    EXPECT_EQ(host.Run(), 3);
}

TEST(AngelScriptEngine, EndlessRecursionOverflowsTheBoundedStack)
{
    ToneLog tones;
    ScriptRun run;
    run.host.m_loopProtection = 0;
    // Protection is off, so the stack limit and not the deadline has to end this. The result is
    // therefore 3, an exception, where the protected recursion above gives 2.
    EXPECT_EQ(run.Run(u"int f(int n) { return f(n + 1) + 1; }\nvoid main() { f(0); }", nullptr, nullptr), 3);
    EXPECT_EQ(run.host.m_messages.back(), u"desc: Stack overflow");
}

TEST(AngelScriptEngine, StoredBytecodeIsNeverRunAndTravelsOnlyWithItsSource)
{
    ScriptRun run;
    CAngelScriptEngine& host = run.host;
    // Bytecode without a source: nothing is built or run.
    LoadScriptRecord(host, u"", {0xDE, 0xAD, 0xBE, 0xEF}, 7);
    // Load returns 0 here and also for the good record below, so only IsBuilt and the messages
    // show whether a script is ready.
    EXPECT_EQ(host.Load(), 0);
    EXPECT_EQ(host.IsBuilt(), 0);
    EXPECT_EQ(host.m_messages, std::vector<CString>{u"Bytecode Not loaded"});
    EXPECT_EQ(host.Run(), 2);

    // With a source, the source is compiled; the stored bytes stay as they were.
    LoadScriptRecord(host, u"void main() {}", {1, 2, 3}, 7);
    // Taken before Load, so that the later comparison shows that neither compiling nor running
    // altered the stored bytes.
    const Bytes stored = StoreRecord(host);
    EXPECT_EQ(host.Load(), 0);
    EXPECT_EQ(host.IsBuilt(), 1);
    EXPECT_EQ(host.Run(), 0);
    EXPECT_EQ(StoreRecord(host), stored);
    EXPECT_EQ(host.m_timeout, 7);

    // A changed source drops them; our builds store none.
    host.Build(u"void main() { int x = 1; }");
    EXPECT_FALSE(host.HasBytecode());
    CAngelScriptEngine read;
    Bytes again = StoreRecord(host);
    CMemFile file(again.data(), static_cast<UINT>(again.size()));
    CArchive ar(&file, CArchive::load);
    read.Serialize(ar);
    EXPECT_EQ(read.GetSource(), u"void main() { int x = 1; }");
    EXPECT_FALSE(read.HasBytecode());
    EXPECT_EQ(StoreRecord(read), again);
}

TEST(AngelScriptEngine, DamagedRecordsAreRefusedBeforeAnythingChanges)
{
    CAngelScriptEngine host;
    LoadScriptRecord(host, u"void main() {}", {9}, 4);
    const Bytes good = StoreRecord(host);
    // Byte count past the end, a negative byte count, a record cut short.
    Bytes tooMany = good;
    Bytes negative = good;
    // The four-byte count starts 13 bytes before the end: itself, the single bytecode byte and
    // eight bytes more. Its low byte comes first, so 0x40 turns the count of 1 into 64 with only 9
    // bytes left, and 0xFF in its last byte makes it negative.
    const size_t countAt = good.size() - 1 - 12;
    tooMany[countAt] = 0x40;
    negative[countAt + 3] = 0xFF;
    // Only the last two bytes are missing, so the source and bytecode before them still read well.
    // Serialize must therefore hold back its changes until the whole record is in.
    const Bytes cut(good.begin(), good.end() - 2);
    for (Bytes bytes : {tooMany, negative, cut}) {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        bool refused = false;
        try {
            host.Serialize(ar);
        } catch (CArchiveException* e) {
            // The framework throws exceptions by pointer, and whoever catches one has to delete
            // it.
            e->Delete();
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(StoreRecord(host), good);
    }
}

}  // namespace angel_script_engine_test
