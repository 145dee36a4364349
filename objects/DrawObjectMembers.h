#pragma once
// The member table of CDrawObject: every member in declaration order with
// its label as the properties grid shows it, its C++ field, its storage, its
// default and its place in the copy and compare operations. Construction,
// CopyFrom, CopyAttributesFrom and IsEqual walk it; the properties grid and
// the tests read it.

#include "platform/framework/String.h"

#include <cstddef>

class CDrawObject;

enum class DrawMemberStorage {
    Int,     // int32, also as arrays
    Color,   // COLORREF 0x00BBGGRR
    Float,
    Double,
    Byte,    // raw bytes
    Rect,    // RECT: left, top, right, bottom
    Text,    // CString
    Font,    // LOGFONT
    Value,   // an object held by value with its own copy (paths, images, box, ...)
    Owned,   // an owned block or object behind a pointer
};

// Where a member takes part. A member without kNotCopied is copied by CopyFrom.
enum DrawMemberList : unsigned {
    kNotCopied = 1u << 0,       // CopyFrom leaves it: identity, working values, button states
    kAppearance = 1u << 1,      // CopyAttributesFrom, first step (and the state looks)
    kStateLookSkips = 1u << 2,  // an appearance member the state looks do not take over
    kAttributeTail = 1u << 3,   // CopyAttributesFrom, after the state looks
    kCompared = 1u << 4,        // IsEqual compares it
    kDeep = 1u << 5,            // copied through its own deep copy
};

struct CDrawObjectMember {
    static constexpr int kMaxElements = 8;

    const char* label;  // as the properties grid shows it: "Color Fill", "F-B", "FBF ID"
    const char* field;  // the C++ member
    DrawMemberStorage storage;
    int elements;       // numbers in the member (1 for a scalar; 0 for text and objects)
    unsigned lists;     // DrawMemberList bits
    double defaults[kMaxElements];  // numeric defaults, element by element

    // Sets the default (numbers from defaults, objects their own).
    void (*initialise)(CDrawObject& object);
    void (*copy)(CDrawObject& target, const CDrawObject& source);
    // IsEqual's rule for this member: true when the two agree.
    bool (*agree)(const CDrawObject& a, const CDrawObject& b);
    // Element access for numeric members (nullptr otherwise).
    double (*getNumber)(const CDrawObject& object, int element);
    void (*setNumber)(CDrawObject& object, int element, double value);
    // Text access for text members (nullptr otherwise).
    CString (*getText)(const CDrawObject& object);
    void (*setText)(CDrawObject& object, const CString& value);

    bool In(unsigned list) const { return (lists & list) != 0; }
    bool IsNumeric() const { return getNumber != nullptr; }
};

// The table in declaration order.
const CDrawObjectMember* GetDrawObjectMembers(size_t* count);
// The member with that label (exact), or nullptr.
const CDrawObjectMember* FindDrawObjectMember(const char* label);

// Walks the table: copies every member that is in all of the lists `with`
// and in none of `without`.
void CopyDrawObjectMembers(CDrawObject& target, const CDrawObject& source, unsigned with,
                           unsigned without);
