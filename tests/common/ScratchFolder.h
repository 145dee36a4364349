#pragma once
// Fresh folders under the temporary folder for tests, which run side by side,
// so no two share a path.

#include "platform/framework/String.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Makes a new empty folder named prefix-XXXXXX; the caller removes it. A
// test cannot go on without it, so a failure ends the run.
inline std::filesystem::path MakeScratchFolder(const char* prefix = "vistrel-test")
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// A fresh folder removed with everything in it when the object goes.
class ScratchFolder {
public:
    ScratchFolder() : m_path(MakeScratchFolder().string()) {}
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Child(const std::string& name) const { return m_path + "/" + name; }
    CString ChildC(const std::string& name) const { return CString::FromUtf8(Child(name)); }

    void WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Child(name)).parent_path());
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
