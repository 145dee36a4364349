#pragma once
// A program folder and a user's documents folder of the test's own, for
// nodes that read factory and per-user files.

#include "engine/ScopedHome.h"
#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

namespace nodetest {

class ScopedNodeFolders {
public:
    ScopedNodeFolders() : m_home("Documents") { VsSetProgramFolder(CString::FromUtf8(m_program.Path())); }
    ~ScopedNodeFolders() { VsSetProgramFolder(CString()); }
    const ScratchFolder& Program() const { return m_program; }
    // The user's folder of the engine's data of one kind ("film", ...).
    std::string UserFolder(const std::string& kind) const
    {
        return m_home.Folder().Child("Documents/Torvane/" + kind);
    }

private:
    ScopedHome m_home;
    ScratchFolder m_program;
};

} // namespace nodetest
