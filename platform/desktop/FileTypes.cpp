/*
 * Registers the project file type for the current user by writing a desktop entry and a MIME
 * package into the data folder. RegisterWhenMissing drives the rest: it writes each absent file
 * and, after writing the package, can start the database rebuild on a detached thread. Both texts
 * use kMimeType, which ties the file pattern to the program that opens it.
 */
#include "platform/desktop/FileTypes.h"

#include "platform/desktop/DesktopEntry.h"
#include "platform/framework/Paths.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

using namespace vsdesktop;

namespace {

// The desktop reads new types only from its compiled database: rebuild the
// user's part of it, without a shell and without waiting for it.
void UpdateMimeDatabase(const CString& mimeFolder)
{
    // Copied into the thread, which may outlive the caller's string.
    const std::string folder = mimeFolder.ToUtf8();
    std::thread([folder] {
        const char* argv[] = {"update-mime-database", folder.c_str(), nullptr};
        pid_t pid = 0;
        // Waiting for the child reaps it, so no zombie process remains. A failed start is not
        // reported.
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
            waitpid(pid, nullptr, 0);
    }).detach();
}

} // namespace

CString CFileTypes::DesktopEntryPath(const CString& dataFolder)
{
    return VsJoinPath(dataFolder, u"applications/vistrel-zen.desktop");
}

CString CFileTypes::MimePackagePath(const CString& dataFolder)
{
    return VsJoinPath(dataFolder, u"mime/packages/vistrel-pentavo-project.xml");
}

std::string CFileTypes::DesktopEntryText(const CString& program)
{
    const std::string path = program.ToUtf8();
    // A line break would end the Exec line early and turn the rest of the path into entry lines of
    // its own.
    if (path.empty() || HasLineBreak(path))
        return std::string();
    // The file manager replaces %f with the path of a single file.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Vistrel ZEN\n"
           "Comment=Capture the screen and make pictures, documents and animations\n"
           "Exec=" + EntryValue(ExecArgument(path)) + " %f\n"
           "MimeType=" + std::string(kMimeType) + ";\n"
           "Terminal=false\n"
           "Categories=Graphics;\n";
}

std::string CFileTypes::MimePackageText()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + std::string(kMimeType) + "\">\n"
           "    <comment>Pentavo Project</comment>\n"
           "    <glob pattern=\"*.pnv\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool CFileTypes::RegisterWhenMissing(bool updateDatabase)
{
    const CString data = VsUserDataFolder();
    if (data.IsEmpty())
        return false;
    bool complete = true;
    const CString entry = DesktopEntryPath(data);
    // Only existence is checked, so an entry the user edited is kept.
    if (!VsFileExists(entry)) {
        const std::string text = DesktopEntryText(RunningProgram());
        // The order counts: no folder is made without a text, and nothing is written without the
        // folder.
        complete = !text.empty() && VsCreateFolders(VsJoinPath(data, u"applications")) &&
                   WriteReplacing(entry.ToUtf8(), text);
    }
    const CString package = MimePackagePath(data);
    if (!VsFileExists(package)) {
        const CString mime = VsJoinPath(data, u"mime");
        // A failure here leaves an entry written above in place, and the next call tries the
        // package again.
        if (!VsCreateFolders(VsJoinPath(mime, u"packages")) || !WriteReplacing(package.ToUtf8(), MimePackageText()))
            complete = false;
        else if (updateDatabase)
            UpdateMimeDatabase(mime);
    }
    return complete;
}
