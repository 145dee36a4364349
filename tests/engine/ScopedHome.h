#pragma once
// A temporary HOME, configuration and documents folder for one test (each
// test runs as a process of its own, so the environment is the test's).

#include "common/ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

// A temporary HOME and documents folder for one test.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& documents)
    {
        Save("HOME");
        Save("XDG_DOCUMENTS_DIR");
        Save("XDG_CONFIG_HOME");
        setenv("HOME", m_folder.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_folder.Child("config").c_str(), 1);
        if (documents.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", m_folder.Child(documents).c_str(), 1);
    }
    ~ScopedHome()
    {
        for (const auto& [name, value] : m_saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    const ScratchFolder& Folder() const { return m_folder; }

private:
    void Save(const char* name)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, std::make_pair(old != nullptr, std::string(old ? old : "")));
    }
    ScratchFolder m_folder;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_saved;
};

