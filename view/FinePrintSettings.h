#pragma once
// The view's print settings block, as the Fine Print dialog edits it.

struct FinePrintSettings {
    int position = 0;
    int dpi = 300;
    double width = 4.0;
    double height = 3.0;
    int option = 1;
    // The dialog's choice of render resolution: the scale of the render less 2.
    int resolution = 0;
};
