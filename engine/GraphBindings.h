#pragma once
// The two binding mechanisms as far as they concern one entry and one node:
// a published entry controlling a node parameter, and a control node (knob,
// slider, switch) bound to a parameter of the node it is linked to. The graph
// master finds the nodes, follows pins and announces the changes; these carry
// the values across.

#include "engine/GraphNode.h"

namespace torvane {

// The bound parameter of node takes published entry i's value (clamped to its
// own range), its text for text kinds, its extra for kinds 13, 14, 15, 20 and
// 21. Returns the bound parameter index, or -1 when nothing was applied (a bad
// index, or an entry not bound to this node).
int ApplyPublishedEntry(const CGraphParameter& published, int i, CGraphNode& node);

// A published button press: when entry i and the bound parameter are both
// buttons, the node gets OnButton(bound index, press), or the Mask node its
// OnButtonNotify(0, press, wnd) for its parameter 0 when a window is given;
// the bound parameter is then released. Returns 1 when a press was delivered.
int PressPublishedButton(const CGraphParameter& published, int i, CGraphNode& node, CWnd* wnd);

// Kinds a knob or slider (isSwitch 0) or a switch (isSwitch 1) may bind to.
bool IsBindableKind(int kind, int isSwitch);

// The parameter index a control node's selector (parameter 0) picks.
int GetControlBoundIndex(const CGraphNode& control);
// The group a control passes its value on to (its m_syncParam parameter);
// 0 for none.
int GetControlGroupLink(const CGraphNode& control);

// A control drives its target: the bound parameter takes the control value as
// a fraction of its range and the target hears of the change.
void DriveBoundParameter(const CGraphNode& control, CGraphNode& target);
// A control follows its target: its value becomes the bound parameter's
// fraction, and its value parameter takes that parameter's integer flag,
// range and fraction.
void FollowBoundParameter(CGraphNode& control, const CGraphNode& target);
// A control of a linked group takes value: its value parameter's fraction and
// its own value.
void TakeGroupLinkValue(CGraphNode& control, double value);

} // namespace torvane
