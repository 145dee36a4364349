#pragma once
// The annotation objects the object library ships: arrows, callouts and
// speech bubbles, numbered badges, highlights, brackets, check and cross
// marks and frames, each a list of drawing objects made from our own
// outlines. The factory tool writes each as a library item.

#include <functional>
#include <memory>
#include <vector>

class CDrawObject;

namespace factory {

struct LibraryItem {
    const char* section; // "Arrows", "User" or "Misc"
    const char* file;    // the item's title
    std::function<std::vector<std::unique_ptr<CDrawObject>>()> make;
};

const std::vector<LibraryItem>& LibraryItems();

} // namespace factory
