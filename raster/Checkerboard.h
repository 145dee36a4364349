#pragma once
// The checkerboard walk that every checkered preview shares. Rows are counted
// in memory order (for a bottom-up image the bottom row first): a band flips
// when its counter passes the cell size and the counter then restarts at 0,
// so the first band of rows and of columns is cell pixels wide and every
// later band cell + 1.

#include <cstddef>

// Calls paint(index, x, y, flag) for every pixel, index being y × width + x.
template <class Paint>
void ForEachCheckerPixel(int width, int height, int cell, Paint paint)
{
    size_t index = 0;
    int rowCounter = 0;
    bool rowFlag = false;
    for (int y = 0; y < height; ++y) {
        if (++rowCounter > cell) {
            rowFlag = !rowFlag;
            rowCounter = 0;
        }
        int columnCounter = 0;
        bool flag = rowFlag;
        for (int x = 0; x < width; ++x, ++index) {
            if (++columnCounter > cell) {
                flag = !flag;
                columnCounter = 0;
            }
            paint(index, x, y, flag);
        }
    }
}
