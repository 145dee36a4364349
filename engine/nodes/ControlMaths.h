#pragma once
// The arithmetic behind the workspace controls (knobs, slider, switches),
// kept apart from their faces: where the pointer puts a dial or a bar, how the
// wheel steps, and the texts the faces show.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

namespace torvane {

// The dial position 0..1 for a pointer at (x, y) over a knob whose face is the
// square of side width at (left, top): the angle from straight down, growing
// clockwise, held in 20..340 degrees (the gap at the bottom stays dead).
double DialFromPointer(int x, int y, int left, int top, int width);
// A turn that would jump across the gap (from above 0.8 to below 0.2 or the
// other way) is refused: the last position stays.
double RefuseGapJump(double last, double next);
// One wheel notch: +0.05 for a negative delta, -0.05 for a positive one.
double WheelStep(int delta);
// The slider's value for a pointer at x over a bar of the box (left, width):
// 4 units of margin each side, held in 0..1.
double SliderFraction(int x, int left, int width);

// The value the face shows, E = min + (max - min) × v, in the control's own
// style. integerStep is the value parameter's extra being 1.
CString KnobValueText(double min, double max, bool integerStep, double v);
CString LogKnobValueText(double min, double max, double v);
CString SliderValueText(double min, double max, bool integerStep, double v);

// The bound parameter's name as a knob or slider tags it: an on/off item loses
// its "(On/Off)" and tells the state.
CString BoundParamTag(const CString& item, double controlValue);
// A switch's caption from the bound item: an on/off item loses "(On/Off)" and
// its trailing blanks, then its trailing colons.
CString SwitchCaption(const CString& item);

// The group letter ("A".."D") of a knob's or slider's group link 1..4; empty
// for any other value.
CString GroupLinkLetter(int group);
// The group colour of link 1..4, else noGroup.
COLORREF GroupLinkColour(int group, COLORREF noGroup);
// The bypass group's tag ("B1".."B4") and colour for 1..4.
CString BypassGroupTag(int group);
COLORREF BypassGroupColour(int group, COLORREF noGroup);

// Each channel raised by amount, held at 255.
COLORREF AddToChannels(COLORREF colour, int amount);
// The slider's HLS colour: hue, lightness and saturation all on 0..360, in
// single precision; channels truncated and held in 0..255 (the marker asks
// for lightness and saturation past the scale).
COLORREF HlsColour(float hue, float lightness, float saturation);

} // namespace torvane
