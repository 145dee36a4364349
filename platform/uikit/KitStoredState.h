#pragma once
// The kit keeps its saved state (shortcuts, bar state, pane layouts) as text
// in the user's profile: a count, then that many records of numbers,
// "count;a,b,c;a,b,c". That text is outside data: it is read only when
// every part of it has the expected shape, and its counts are never trusted.

#include "platform/framework/String.h"

#include <vector>

// Records of exactly `fields` unsigned decimal numbers (at most ten digits
// each); false unless the leading count equals the records that follow and
// is at most maxRecords.
bool KitParseStoredRecords(const CString& text, size_t fields, size_t maxRecords,
                           std::vector<std::vector<long long>>& records);
// The text of such records.
CString KitFormatStoredRecords(const std::vector<std::vector<long long>>& records);
