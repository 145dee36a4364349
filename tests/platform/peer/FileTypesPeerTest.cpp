// The desktop's own tools read the program's file type: the desktop entry
// passes desktop-file-validate, and update-mime-database compiles the
// project type so that "*.pnv" names it.

#include "exchange/peer/PeerTools.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/FileTypes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace file_types_peer_test {

TEST(FileTypesPeer, DesktopToolsReadTheEntryAndTheType)
{
    const ScratchFolder data;
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string previous = old ? old : "";
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    const bool written = CFileTypes::RegisterWhenMissing(false);
    if (old)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(written);

    RunPeer("desktop-file-utils", {"/usr/bin/desktop-file-validate", data.Child("applications/vistrel-zen.desktop")});
    RunPeer("shared-mime-info", {"/usr/bin/update-mime-database", data.Child("mime")});
    const std::string globs = data.ReadFile("mime/globs2");
    EXPECT_NE(globs.find("application/x-pentavo-project:*.pnv"), std::string::npos) << globs;
}

}  // namespace file_types_peer_test
