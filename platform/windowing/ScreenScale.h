#pragma once
// How many of the screen's pixels make one window unit.

// Screen pixels per window unit on the primary screen: 2 at a device pixel
// ratio of 2 (the toolkit's scale factor), 1 without a toolkit.
int VsScreenPixelsPerUnit();
