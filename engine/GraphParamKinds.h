#pragma once
// The kinds of parameter entries, shared with the parameter panel's item
// kinds, and the groups of kinds that decide how a value travels: between the
// panel and a list, from a published entry to the node parameter it controls,
// and which parameters a knob, slider or switch may bind to. One table holds
// them; everything that asks "is this kind ..." reads it.

namespace torvane {

enum GraphParamKind {
    kParamSlider = 0,
    kParamOnOff = 1,
    kParamLabel = 2,
    kParamSelector = 3,
    kParamColor = 4,
    kParamFile = 5,
    kParamOnOffRest = 6,
    kParamEdit = 7,
    kParamDropDown = 8,
    kParamFont = 9,
    kParamInfoText = 10,
    kParamSqrtSlider = 11,
    kParamButton = 12,
    kParamGammaSlider = 13,
    kParamLogSlider = 14,
    kParamTwoValueSlider = 15,
    kParamInteger = 16,
    kParamMultiLineEdit = 17,
    kParamSectionSwitch = 18,
    kParamSpace = 19,
    kParamPadA = 20,
    kParamPadB = 21,
    kParamPadButton = 22,
    kParamTexture = 23,
    kParamSegments = 24,
    kParamPlaceholder = 100,
};

// A kind plus this is the same kind shown greyed and not editable.
constexpr int kParamHiddenOffset = 150;

enum GraphParamKindGroup : unsigned {
    kKindOnOff = 1u << 0,          // on when value equals max
    kKindText = 1u << 1,           // the text is the entry's value
    kKindExtraTravels = 1u << 2,   // the extra value goes with the value
    kKindIntegerValued = 1u << 3,  // whole numbers only (kind 0 only with extra 1.0)
    kKindKnobBindable = 1u << 4,   // a knob or slider may drive it
    kKindSwitchBindable = 1u << 5, // a switch may drive it
};

// True when kind is listed in the table and belongs to every group in groups.
// Kinds outside the table (hidden kinds included) belong to no group.
bool ParamKindIs(int kind, unsigned groups);
// Kinds 0 to 24 and 100.
bool IsKnownParamKind(int kind);

} // namespace torvane
