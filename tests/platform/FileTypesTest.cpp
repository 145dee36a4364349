/*
 * Checks the files that tie the project file type to the program on a Linux desktop: a desktop
 * entry and a MIME package below XDG_DATA_HOME. The fixture points that variable at a scratch
 * folder, so the real data folder stays untouched, and puts the old value back afterwards. A
 * separate test needs no folder and checks only how a program path is escaped in the Exec line.
 */
#include "platform/desktop/FileTypes.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace file_types_test {

// The user's data folder pointed at a scratch folder for one test.
class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_DATA_HOME");
        // Unset and empty are different states, so a flag remembers which one to restore.
        m_hadOld = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer from getenv.
        m_old = old ? old : "";
        setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("XDG_DATA_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    ScratchFolder m_data;

private:
    bool m_hadOld = false;
    std::string m_old;
};

TEST_F(FileTypesTest, WrittenWhenMissingAndLeftAloneOtherwise)
{
    ASSERT_TRUE(CFileTypes::RegisterWhenMissing(false));
    const std::string entry = m_data.ReadFile("applications/vistrel-zen.desktop");
    const std::string package = m_data.ReadFile("mime/packages/vistrel-pentavo-project.xml");
    EXPECT_NE(entry.find("\nExec=\""), std::string::npos) << entry;
    EXPECT_NE(entry.find("\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-pentavo-project;\n"), std::string::npos) << entry;
    EXPECT_NE(package.find("<glob pattern=\"*.pnv\"/>"), std::string::npos) << package;

    // The user's own edits stay; a deleted file comes back.
    m_data.WriteFile("applications/vistrel-zen.desktop", "[Desktop Entry]\nName=Mine\n");
    std::remove(m_data.Child("mime/packages/vistrel-pentavo-project.xml").c_str());
    ASSERT_TRUE(CFileTypes::RegisterWhenMissing(false));
    EXPECT_EQ(m_data.ReadFile("applications/vistrel-zen.desktop"), "[Desktop Entry]\nName=Mine\n");
    // The rebuilt package must equal the first one byte for byte.
    EXPECT_EQ(m_data.ReadFile("mime/packages/vistrel-pentavo-project.xml"), package);
}

TEST(FileTypesText, ProgramPathsStayOneArgument)
{
    // A null exec marks a path that must be refused with an empty text. In the third case $ gains
    // two backslashes, as the entry's string rules and the Exec quoting each take one level away,
    // and % is doubled because a single one starts a field code such as %f.
    const struct {
        const char16_t* program;
        const char* exec;
    } cases[] = {
        {u"/opt/vistrel/Vistrel", "Exec=\"/opt/vistrel/Vistrel\" %f\n"},
        {u"/opt/my apps/Vistrel", "Exec=\"/opt/my apps/Vistrel\" %f\n"},
        {u"/opt/$HOME/100%/\"q\"/Vistrel", "Exec=\"/opt/\\\\$HOME/100%%/\\\\\"q\\\\\"/Vistrel\" %f\n"},
        {u"/opt/a\nExec=evil", nullptr},
        {u"", nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = CFileTypes::DesktopEntryText(c.program);
        if (!c.exec) {
            EXPECT_TRUE(text.empty()) << text;
            continue;
        }
        // The leading newline makes sure that Exec starts a line of its own.
        EXPECT_NE(text.find(std::string("\n") + c.exec), std::string::npos) << text;
    }
}

}  // namespace file_types_test
