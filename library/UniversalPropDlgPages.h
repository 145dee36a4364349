#pragma once
// The appearance panel's data: the settings it reads, writes and copies
// between objects, and each page's rows with the setting every row shows.

#include "platform/framework/String.h"

#include <cstddef>

class CDrawObject;

// One appearance setting of a drawing object, read and written as a number
// or, for texture names, as text.
struct AppearanceSetting {
    const char* name;
    double (*get)(const CDrawObject& object);
    void (*set)(CDrawObject& object, double value);
    CString (*getText)(const CDrawObject& object);
    void (*setText)(CDrawObject& object, const CString& value);
    bool IsText() const { return getText != nullptr; }
};

// The settings in the order the panel copies them.
const AppearanceSetting* AppearanceSettings(size_t& count);
const AppearanceSetting* FindAppearanceSetting(const char* name);

// How a row maps onto its setting.
enum class PropRowRule {
    Plain,         // value = setting / scale
    None,          // no setting (group titles, the lens note)
    TextureList,   // a list of texture names: entry + ".tmb", first entry the flat name, last the custom name
    ShadowList,    // effect kinds 0-9 and "<LENSES>"
    LensList,      // lens kinds by entry and "<SHADOWS>"
    UnevenEdges,   // the amount, shown only while the flag is set
};

struct PropRow {
    const char16_t* label;
    int kind;
    double minimum;
    double maximum;
    int lane;  // tag style of the row's animation lane; 0 none
    const char* setting;  // FindAppearanceSetting name; null for none
    PropRowRule rule;
    const char16_t* const* entries;  // list entries, null-terminated; null for non-lists
    double scale;  // Plain rows: the setting holds value x scale
    // TextureList: the stored name besides the empty one that shows the first entry.
    const char16_t* flatName;
    // LensList: the effect kind of each entry (-1 for "<SHADOWS>").
    const int* entryKinds;
};

struct PropPage {
    int page;
    const PropRow* rows;
    int count;
};

// The page's rows, or null for a page without rows.
const PropPage* FindPropPage(int page);

// The six animation lanes in tag order (tag 2 first).
struct PropLane {
    const char16_t* name;
    unsigned colour;
};
const PropLane* PropLanes(size_t& count);

// List positions with a meaning of their own.
inline constexpr int kLensesEntry = 10;   // on the shadow page
inline constexpr int kShadowsEntry = 12;  // on the lens page
inline constexpr int kFirstLensKind = 10;
inline constexpr int kLastLensKind = 20;
