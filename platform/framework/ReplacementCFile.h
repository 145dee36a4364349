#pragma once
// A framework file object over a new file beside the target: the writer
// writes and seeks as in any file, and the target is replaced only by
// Commit, so a failed write never leaves a partial file in its place.

#include "platform/framework/File.h"
#include "platform/framework/ReplacementFile.h"

#include <memory>

class CReplacementCFile : public CFile {
public:
    CReplacementCFile() = default;
    ~CReplacementCFile() override;

    // Creates the new file for the target; FALSE when it cannot be made.
    BOOL Create(LPCTSTR target);
    // Puts the written file in place of the target; false (and the target
    // as it was) when anything failed.
    bool Commit();
    // Abandons the new file; the target stays as it was.
    void Close() override;
    void Abort() override { Close(); }

private:
    std::unique_ptr<CReplacementFile> m_replacement;
};
