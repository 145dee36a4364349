#pragma once
// The seven "Settings" values of the colour count dialog that colour
// reduction, colour trace and colour separation ask for.

class CWnd;

struct ColorCountSettings {
    int colors = 12, layerKind = 0, wavelet = 1, waveletWindow = 100, median = 1, fidelity100 = 200, blackOutline = 1;
    // The dialog over the stored values; false unless OK. Stores them back;
    // the count is kept within 2 .. 256.
    bool Ask(CWnd* owner, bool separation);
};
