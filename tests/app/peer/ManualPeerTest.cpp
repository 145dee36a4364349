// The help manual that F1 opens lies beside the program, reads clean in qpdf
// and holds every chapter as text a reader finds.

#include "exchange/peer/PeerTools.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(HelpManual, LiesBesideTheProgramChecksCleanAndHoldsEveryChapter)
{
    const std::string pdf = VsJoinPath(VsProgramFolder(), u"VistrelZEN.pdf").ToUtf8();
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf)) << pdf;
    RunPeer("qpdf", {"/usr/bin/qpdf", "--check", pdf});
    const ChildResult text = RunPeer("poppler-utils", {"/usr/bin/pdftotext", "-layout", pdf, "-"});
    for (const char* chapter : {"Getting Started", "Capture Modes and Hot-keys", "The Options Pane and Presets",
                                "Drawing and Editing", "Appearance and Styles", "Effects",
                                "Animation and the Timeline", "The Screen Recorder", "Export and Printing", "Keys"})
        EXPECT_NE(text.output.find(chapter), std::string::npos) << chapter;
}
