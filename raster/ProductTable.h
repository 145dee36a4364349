#pragma once
// Products of two bytes scaled to bytes, for blends that weigh one byte by another.

#include "platform/framework/Types.h"

// Entry [a][b] = min(255, trunc(a × (b / 255.0))).
extern const BYTE (&ProductTable)[256][256];
