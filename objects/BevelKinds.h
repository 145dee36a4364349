#pragma once
// The bevel kinds as data: the value stored in BevelType, the name the
// Advanced Properties list shows, what ApplyBevel runs for it and with which
// blur profile or variant. Kinds that act elsewhere or not at all have no
// operation.

#include "platform/framework/Types.h"

#include <cstddef>

class CDIBSection;
class CDrawObject;

struct CBevelKind {
    using Operation = void (*)(CDrawObject& object, BYTE* mask, CDIBSection& image, const CBevelKind& kind);
    int value;
    LPCTSTR name;
    Operation run;  // null: nothing here
    int profile;    // blur profile of the smooth kinds
    int variant;    // extrude mode; backlight rays
    int source;     // backlight source
};

// Every kind, in value order (values 0 .. count - 1).
const CBevelKind* GetBevelKinds(size_t* count);
// The kind of a BevelType value, or null for an unknown value.
const CBevelKind* FindBevelKind(int value);
