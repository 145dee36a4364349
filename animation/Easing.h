#pragma once
// The easing curves that carry a lane from one keyframe to the next. The
// easing of the later keyframe governs the segment; t runs from 0 at the
// earlier keyframe to 1 at the later one.

#include "platform/framework/Types.h"

class CMotionProfile;

enum EasingType {
    EASE_LINEAR = 0,
    EASE_JUMP = 1,  // holds the start value; also starts a new clip
    EASE_QUAD_IN = 2, EASE_QUAD_OUT = 3, EASE_QUAD_IN_OUT = 4,
    EASE_EXPO_IN = 5, EASE_EXPO_OUT = 6, EASE_EXPO_IN_OUT = 7,
    EASE_ELASTIC_IN = 8, EASE_ELASTIC_OUT = 9, EASE_ELASTIC_IN_OUT = 10,
    EASE_BOUNCE_IN = 11, EASE_BOUNCE_OUT = 12, EASE_BOUNCE_IN_OUT = 13,
    EASE_BACK_IN = 14, EASE_BACK_OUT = 15, EASE_BACK_IN_OUT = 16,
    EASE_CUBIC_IN = 17, EASE_CUBIC_OUT = 18, EASE_CUBIC_IN_OUT = 19,
    EASE_CUSTOM = 100,  // the keyframe's own motion profile; linear without a table
};

// The eased value from a to b at t. An unknown type holds a.
double Ease(int type, double a, double b, double t, const CMotionProfile* profile);
// b when a = b; else the eased value truncated towards zero (and kept within int).
int EaseInt(int type, int a, int b, double t, const CMotionProfile* profile);
// Eases the red, green and blue bytes apart: a channel both colours share is
// kept exactly, the others are truncated and clamped to 0..255. Byte 3 is 0.
COLORREF EaseColor(int type, COLORREF a, COLORREF b, double t, const CMotionProfile* profile);
