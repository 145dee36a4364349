#pragma once
// The groups of a drawing as the project file, the scenes and the undo
// snapshots store them: a count, then each group's record.

#include "objects/Group.h"

#include <memory>
#include <vector>

class CArchive;

using GroupList = std::vector<std::unique_ptr<CGroup>>;

void WriteGroupRecords(CArchive& ar, const GroupList& groups);
// The count is checked against the bytes left before anything is read; a
// damaged record raises the archive exception.
GroupList ReadGroupRecords(CArchive& ar);
