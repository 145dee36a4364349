#pragma once
// Where the open print preview shows its pages, for tests that read what a
// person sees there. Toolkit thread only.

#include "platform/windowing/WindowTypes.h"

// The screen rectangle of the preview's page area (the pages on their
// background); FALSE while no preview is shown or it has laid out no page.
bool VsTestPrintPreviewPageArea(RECT& screen);
