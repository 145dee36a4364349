#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// by the test; tests run side by side, so no two share a path.

#include "platform/framework/String.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-document-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

inline CString Path(const std::filesystem::path& path) { return CString(path.u16string().c_str()); }
