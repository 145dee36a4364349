/*
 * Stores a group list as an int count followed by each group's own record, and reads it back in
 * the same order into newly owned groups.
 */
#include "document/GroupRecords.h"

#include "objects/RecordCount.h"
#include "platform/framework/Archive.h"

namespace {

// A group record: member count and the four edges.
constexpr ULONGLONG kMinGroupBytes = 5 * 4;

} // namespace

void WriteGroupRecords(CArchive& ar, const GroupList& groups)
{
    ar << static_cast<int>(groups.size());
    for (const auto& group : groups) group->Serialize(ar);
}

GroupList ReadGroupRecords(CArchive& ar)
{
    // A record takes at least 5 * 4 = 20 bytes, so 60 bytes left can hold no more than 3 groups;
    // the bound comes before the reserve, which would otherwise trust a damaged count.
    const int count = ReadBoundedCount(ar, kMinGroupBytes);
    GroupList groups;
    groups.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto group = std::make_unique<CGroup>();
        group->Serialize(ar);
        groups.push_back(std::move(group));
    }
    return groups;
}
