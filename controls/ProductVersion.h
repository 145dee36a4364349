#pragma once
// The version of the program as the About box and General Settings show it.

inline constexpr const char16_t* kProductVersion = u"5.0.1";
