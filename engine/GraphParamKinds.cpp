/*
 * Answers questions about parameter kinds by a linear search through one constant table, where
 * each row pairs a kind with a bit mask of its groups. Both public functions go through FindKind,
 * so a kind without a row fails every group test and counts as unknown.
 */
#include "engine/GraphParamKinds.h"

#include <iterator>

namespace torvane {

namespace {

struct KindRow {
    int kind;
    unsigned groups;
};

constexpr unsigned kOnOffSwitch = kKindOnOff | kKindIntegerValued | kKindSwitchBindable;

// A kind with no groups still needs its row, because IsKnownParamKind looks for the row and not
// for its bits.
const KindRow kKinds[] = {
    {kParamSlider, kKindKnobBindable},
    {kParamOnOff, kOnOffSwitch},
    {kParamLabel, kKindIntegerValued},
    {kParamSelector, kKindIntegerValued},
    {kParamColor, kKindIntegerValued | kKindKnobBindable},
    {kParamFile, kKindText},
    {kParamOnOffRest, kOnOffSwitch},
    {kParamEdit, kKindText},
    {kParamDropDown, kKindIntegerValued},
    {kParamFont, kKindText | kKindIntegerValued},
    {kParamInfoText, 0},
    {kParamSqrtSlider, kKindKnobBindable},
    {kParamButton, kKindIntegerValued},
    {kParamGammaSlider, kKindExtraTravels | kKindKnobBindable},
    {kParamLogSlider, kKindExtraTravels | kKindKnobBindable},
    {kParamTwoValueSlider, kKindExtraTravels},
    {kParamInteger, kKindIntegerValued | kKindKnobBindable},
    {kParamMultiLineEdit, kKindText},
    {kParamSectionSwitch, kOnOffSwitch},
    {kParamSpace, 0},
    {kParamPadA, kKindExtraTravels},
    {kParamPadB, kKindExtraTravels},
    {kParamPadButton, 0},
    {kParamTexture, kKindText},
    {kParamSegments, 0},
    {kParamPlaceholder, 0},
};

const KindRow* FindKind(int kind)
{
    for (const KindRow& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

} // namespace

bool ParamKindIs(int kind, unsigned groups)
{
    const KindRow* row = FindKind(kind);
    // Every requested bit must be present: for kKindText | kKindIntegerValued, kParamFont passes
    // and kParamFile fails. A mask of 0 is true for a listed kind.
    return row && (row->groups & groups) == groups;
}

bool IsKnownParamKind(int kind)
{
    return FindKind(kind) != nullptr;
}

} // namespace torvane
