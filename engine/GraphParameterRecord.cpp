// The two records of a parameter list in effect-graph files. Each entry:
// text, value, min, max, extra, kind, [bound node, bound parameter,] and an
// int32 kept for later use (written 0, skipped on reading).

#include "engine/GraphParameter.h"

#include "engine/RecordCount.h"

#include <cmath>

namespace torvane {

namespace {

// The fewest bytes an entry can take: a one-byte narrow empty text, four
// doubles and two int32, plus two for the bindings.
constexpr ULONGLONG kMinEntryBytes = 1 + 4 * 8 + 2 * 4;
constexpr ULONGLONG kBindingBytes = 2 * 4;

// Numbers a damaged or hostile record may hold that no reader expects: a
// range that is not finite becomes empty at 0, a value that is not a number
// the minimum, an infinite one the nearer end, an extra that is not finite 0.
void MendNumbers(CGraphParamItem& entry)
{
    if (!std::isfinite(entry.min))
        entry.min = 0;
    if (!std::isfinite(entry.max))
        entry.max = entry.min;
    if (!std::isfinite(entry.extra))
        entry.extra = 0;
    if (std::isnan(entry.value))
        entry.value = entry.min;
    else if (std::isinf(entry.value))
        entry.value = entry.value > 0 ? entry.max : entry.min;
}

} // namespace

void CGraphParameter::Serialize(CArchive& ar)
{
    SerializeEntries(ar, false);
}

void CGraphParameter::SerializePublished(CArchive& ar)
{
    SerializeEntries(ar, true);
}

void CGraphParameter::SerializeEntries(CArchive& ar, bool withBindings)
{
    if (ar.IsStoring()) {
        std::lock_guard<std::mutex> hold(m_lock);
        ar << static_cast<int>(m_entries.size());
        for (const auto& entry : m_entries) {
            ar << entry->text << entry->value << entry->min << entry->max << entry->extra << entry->kind;
            if (withBindings)
                ar << entry->boundNode << entry->boundIndex;
            ar << 0;
        }
        return;
    }

    const int count = ReadRecordCount(ar, kMinEntryBytes + (withBindings ? kBindingBytes : 0));
    // The list changes only once the whole record has been read.
    std::vector<std::unique_ptr<CGraphParamItem>> entries;
    entries.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<CGraphParamItem>();
        int reserved = 0;
        ar >> entry->text >> entry->value >> entry->min >> entry->max >> entry->extra >> entry->kind;
        if (withBindings)
            ar >> entry->boundNode >> entry->boundIndex;
        ar >> reserved;
        MendNumbers(*entry);
        entries.push_back(std::move(entry));
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries = std::move(entries);
}

} // namespace torvane
