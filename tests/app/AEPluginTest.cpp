// The Extras runner with tools the tests build (tests/app/ExtrasTool.c),
// copied into the "Extras" folder of a program folder of the test's own.
#include "view/AEPlugin.h"

#include "app/CommandTable.h"

#include "common/ScratchFolder.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace ae_plugin_test {

std::vector<CString> g_messages;

int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

class AEPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedFolder = VsProgramFolder();
        VsSetProgramFolder(CString::FromUtf8(m_folder.Path()));
        std::filesystem::create_directories(m_folder.Child("Extras"));
        m_savedHandler = VsSetMessageBoxHandler(&RecordMessage);
        g_messages.clear();
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(m_savedHandler);
        VsSetProgramFolder(m_savedFolder);
    }
    // Copies the built tool into Extras under its own name (or another); returns its path.
    CString Install(const std::string& tool, const std::string& as = std::string())
    {
        const std::string target = m_folder.Child("Extras/" + (as.empty() ? tool + ".xtr" : as));
        std::filesystem::copy_file(std::string(EXTRAS_TOOLS_DIR) + "/" + tool + ".xtr", target,
                                   std::filesystem::copy_options::overwrite_existing);
        return CString::FromUtf8(target);
    }

    ScratchFolder m_folder;

private:
    CString m_savedFolder;
    VsMessageBoxHandler m_savedHandler = nullptr;
};

// A picture whose every byte differs: rows top first, red first.
std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = BYTE(i * 7 + 3);
    return rgb;
}

// The pictures' rows and channels all differ, so a row or channel the
// round trip swapped would show.
TEST_F(AEPluginTest, AnInvertingToolGivesTheInvertedPictureWithRowsAndColoursInPlace)
{
    const CString path = Install("invert");
    for (const auto& size : {std::pair<int, int>{5, 3}, {1, 1}, {64, 17}}) {
        std::vector<BYTE> rgb = Picture(size.first, size.second);
        std::vector<BYTE> expected = rgb;
        for (BYTE& b : expected) b = BYTE(255 - b);
        CAEPlugin runner;
        EXPECT_EQ(runner.RunPlugin(rgb.data(), size.first, size.second, path, 77), 1);
        EXPECT_EQ(rgb, expected) << size.first << "x" << size.second;
        EXPECT_FALSE(runner.IsLoaded());
    }
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(AEPluginTest, AOnePixelPictureAndAToolThatChangesNothingLeaveThePictureAsItWas)
{
    const CString path = Install("identity");
    for (const auto& size : {std::pair<int, int>{1, 1}, {3, 4}}) {
        std::vector<BYTE> rgb = Picture(size.first, size.second);
        const std::vector<BYTE> before = rgb;
        CAEPlugin runner;
        EXPECT_EQ(runner.RunPlugin(rgb.data(), size.first, size.second, path, 0), 1);
        EXPECT_EQ(rgb, before);
    }
}

// The tool's buffer starts with the picture's bottom row, blue first.
TEST_F(AEPluginTest, TheToolsFirstPixelIsTheBottomLeftOneBlueFirst)
{
    const CString path = Install("mark");
    std::vector<BYTE> rgb = Picture(3, 2);
    std::vector<BYTE> expected = rgb;
    const size_t bottomLeft = 1 * 3 * 3;
    expected[bottomLeft] = 3;
    expected[bottomLeft + 1] = 2;
    expected[bottomLeft + 2] = 1;
    CAEPlugin runner;
    EXPECT_EQ(runner.RunPlugin(rgb.data(), 3, 2, path, 0), 1);
    EXPECT_EQ(rgb, expected);
}

TEST_F(AEPluginTest, FailuresLeaveThePictureUnchangedAndSayWhy)
{
    struct Case {
        const char* tool;
        int result;
        std::vector<CString> messages;
    };
    const CString missing = m_folder.ChildC("Extras/gone.xtr");
    const std::vector<Case> cases = {
        {"nostart", 0, {u"There was a problem loading the Extras plug-in."}},
        {"fail", 0, {}},
        // A tool handing back another size is refused rather than read past its end.
        {"wrongsize", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        g_messages.clear();
        const CString path = Install(c.tool);
        std::vector<BYTE> rgb = Picture(4, 4);
        const std::vector<BYTE> before = rgb;
        CAEPlugin runner;
        EXPECT_EQ(runner.RunPlugin(rgb.data(), 4, 4, path, 0), c.result);
        EXPECT_EQ(rgb, before);
        EXPECT_EQ(g_messages, c.messages);
        EXPECT_FALSE(runner.IsLoaded());
    }

    g_messages.clear();
    std::vector<BYTE> rgb = Picture(2, 2);
    CAEPlugin runner;
    EXPECT_EQ(runner.RunPlugin(rgb.data(), 2, 2, missing, 0), 0);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], CString(u"The file \n") + missing +
                                 u"\ndoesn't exist on the system anymore.\nPlease go to Extras Manager to reload "
                                 u"Extras.(Image->Extras->Extras Manager)");

    // A file that is no library at all: it cannot be found as a library, then cannot be loaded.
    g_messages.clear();
    m_folder.WriteFile("Extras/broken.xtr", "not a library");
    const CString broken = m_folder.ChildC("Extras/broken.xtr");
    EXPECT_EQ(runner.RunPlugin(rgb.data(), 2, 2, broken, 0), 0);
    EXPECT_EQ(g_messages, (std::vector<CString>{CString(u"Can't find") + broken,
                                                u"There was a problem loading the Extras plug-in."}));
}

TEST_F(AEPluginTest, TheListHoldsToolsThatNameThemselvesByTextOrByAStringOfOurs)
{
    Install("invert");
    Install("nameid");
    Install("noname");
    Install("identity", "notatool.txt");
    m_folder.WriteFile("Extras/broken.xtr", "not a library");
    std::filesystem::create_directories(m_folder.Child("Extras/folder.xtr"));

    VsRegisterString(1234, u"Named by the host");
    CAEPlugin runner;
    std::vector<std::pair<CString, CString>> listed;
    for (const auto& entry : runner.Entries()) listed.emplace_back(entry->name, entry->path);
    EXPECT_EQ(listed, (std::vector<std::pair<CString, CString>>{
                          {u"Tool-invert", m_folder.ChildC("Extras/invert.xtr")},
                          {u"Named by the host", m_folder.ChildC("Extras/nameid.xtr")},
                      }));
    EXPECT_FALSE(runner.IsLoaded());

    // Without the host's string the tool has no name and is not listed.
    VsRegisterString(1234, u"");
    runner.Rescan();
    ASSERT_EQ(runner.Entries().size(), 1u);
    EXPECT_EQ(runner.Entries()[0]->name, CString(u"Tool-invert"));
}

TEST_F(AEPluginTest, ImageExtrasListsTheToolsFoundAndNothingWithoutThem)
{
    EXPECT_EQ(ExtrasCommands(), std::vector<UINT>{});
    // A tool under another file name is no tool the menu runs.
    Install("identity", "other.xtr");
    EXPECT_EQ(ExtrasCommands(), std::vector<UINT>{});
    Install("identity", "qadrel.xtr");
    EXPECT_EQ(ExtrasCommands(), std::vector<UINT>{33138});
    Install("invert", "Plimsor.xtr");
    EXPECT_EQ(ExtrasCommands(), (std::vector<UINT>{33139, 33138}));
}

}  // namespace ae_plugin_test
