/*
 * Gives a test a private directory for as long as the object lives, with helpers that turn names
 * relative to it into full paths and move raw bytes in and out.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it.

#include "platform/framework/String.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-test-XXXXXX").string();
        if (mkdtemp(&pattern[0]))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the original still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Child(const std::string& name) const { return m_path + "/" + name; }
    CString ChildC(const std::string& name) const { return CString::FromUtf8(Child(name)); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Child(name)).parent_path());
        // The temporary stream closes at the end of the statement, so a following read sees all
        // the bytes.
        std::ofstream(Child(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(Child(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
};
