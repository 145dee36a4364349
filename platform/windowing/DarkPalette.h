#pragma once
// A whole dark desktop palette, for pictures of the program's face on a dark
// desktop (the picture tools' --dark) and for tests: window (45, 45, 45)
// under text (230, 230, 230), lists (30, 30, 30) under text (220, 220, 220),
// selection (42, 130, 218) under white, links (110, 175, 255) and visited
// links (200, 150, 255), tips (60, 60, 60) under (235, 235, 235), disabled
// text (128, 128, 128), and bevel shades made from the button colour
// (53, 53, 53).

// Makes it the application's palette.
void VsUseDarkPalette();
