#pragma once
// Integer conversions between RGB and HSV: hue in whole degrees 0..359,
// saturation and value 0..255. The paper media's coloured ink and the dialog
// header strip share them. Every step runs in doubles and truncates toward
// zero, so colours come out as stored drawings were made with.

void RgbToHsv(int red, int green, int blue, int& hue, int& saturation, int& value);
void HsvToRgb(int hue, int saturation, int value, int& red, int& green, int& blue);
