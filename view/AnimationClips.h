#pragma once
// The program's animation clips, registered as resources at start: 281, the
// busy animation of the package-building window.

#include "platform/framework/Types.h"

inline constexpr UINT IDR_CLIP_BUILDING = 281;

void RegisterAnimationClips();
