#pragma once
// Access keys for the entries of one menu level: the letter that runs an
// entry while its menu is open.

#include "platform/framework/String.h"

#include <vector>

// The captions with a mark ('&') before a letter of each one that has none,
// every letter used once on the level: the first letter of a word where it is
// still free, else any free letter or digit of the caption. Marks a caption
// has already keep their letters; "&&" is a plain '&'; what follows a tab
// (the shortcut shown) is left alone. A caption with no free letter stays as it is.
std::vector<CString> VsWithAccessKeys(const std::vector<CString>& captions);

// Whether a caption marks an access key: a mark ('&') before a letter or
// digit ("Black & White" has none; "&&" is an ampersand).
bool VsMarksAccessKey(const CString& caption);
