#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// by the test; tests run side by side, so no two share a path.

#include "common/ScratchFolder.h"
#include "platform/framework/String.h"

#include <filesystem>

inline std::filesystem::path MakeTempFolder() { return MakeScratchFolder("vistrel-document"); }

inline CString Path(const std::filesystem::path& path) { return CString(path.u16string().c_str()); }
