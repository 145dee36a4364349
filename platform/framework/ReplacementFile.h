#pragma once
// A new file beside the target that replaces it only when committed: a
// failed or abandoned write never leaves a partial file in place of the old
// one, and the old file stays as it was.

#include <cstdio>
#include <string>

class CReplacementFile {
public:
    // target: a path in the operating system's encoding (UTF-8).
    explicit CReplacementFile(const std::string& target);
    // Removes the new file unless it was committed.
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    // Creates the new file for binary writing; nullptr when it cannot be made.
    FILE* Open();
    // Flushes the new file to the disk and renames it over the target; false
    // (and the new file removed) when any write failed or the rename did.
    bool Commit();

private:
    std::string m_target;
    std::string m_tempPath;
    FILE* m_file = nullptr;
};
