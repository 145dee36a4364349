#pragma once
// The size text of the animation writers' result messages: "%.2f %s" with
// the size in B, KB, MB, GB or TB (steps of 1024).

#include "platform/framework/String.h"

#include <cstdint>

CString FormatFileSize(int64_t bytes);
