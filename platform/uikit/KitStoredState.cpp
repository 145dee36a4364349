/*
 * Reads and writes lists of number records as text such as "2;1,2;3,4". The parser checks the
 * count first and then walks the text once, field by field, refusing it at the first part that
 * doesn't fit; the formatter writes the same shape.
 */
#include "platform/uikit/KitStoredState.h"

namespace {

const int kMaxDigits = 10;

bool ParseNumber(const char16_t* begin, const char16_t* end, long long& value)
{
    // Ten digits reach at most 9999999999, which fits long long, so the sum below can't overflow.
    // An empty field is refused, which also catches a trailing comma.
    if (begin == end || end - begin > kMaxDigits)
        return false;
    long long result = 0;
    for (const char16_t* p = begin; p != end; ++p) {
        if (*p < u'0' || *p > u'9')
            return false;
        result = result * 10 + (*p - u'0');
    }
    value = result;
    return true;
}

}  // namespace

// On false, records may still hold those read before the failure, so use them only after true. "0"
// alone gives true and no records; empty text gives false.
bool KitParseStoredRecords(const CString& text, size_t fields, size_t maxRecords,
                           std::vector<std::vector<long long>>& records)
{
    records.clear();
    const char16_t* p = text.GetString();
    const char16_t* const end = p + text.GetLength();
    const char16_t* field = p;
    while (p != end && *p != u';')
        ++p;
    long long count = 0;
    if (!ParseNumber(field, p, count) || static_cast<unsigned long long>(count) > maxRecords)
        return false;
    // Each record is read only while the count says more are due.
    while (p != end) {
        ++p;  // the ';' before the record
        if (records.size() >= static_cast<size_t>(count))
            return false;
        std::vector<long long> record;
        for (;;) {
            field = p;
            while (p != end && *p != u',' && *p != u';')
                ++p;
            long long value = 0;
            if (!ParseNumber(field, p, value) || record.size() >= fields)
                return false;
            record.push_back(value);
            if (p == end || *p == u';')
                break;
            ++p;  // ','
        }
        if (record.size() != fields)
            return false;
        records.push_back(std::move(record));
    }
    return records.size() == static_cast<size_t>(count);
}

// The parser takes the text back only if every record has the same nonzero number of fields, each
// from 0 to 9999999999.
CString KitFormatStoredRecords(const std::vector<std::vector<long long>>& records)
{
    CString text;
    text.Format(u"%d", static_cast<int>(records.size()));
    for (const auto& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            CString number;
            number.Format(u"%c%lld", i == 0 ? u';' : u',', record[i]);
            text += number;
        }
    }
    return text;
}
