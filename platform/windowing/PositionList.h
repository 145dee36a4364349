#pragma once
// POSITION walks over the framework's vectors of views, documents and
// templates: a position is the index of the next element plus one, null past
// the end. Private to the windowing layer's .cpp files.

#include "platform/framework/Collections.h"

#include <cstdint>

template <class List>
POSITION VsFirstPosition(const List& list)
{
    return list.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<uintptr_t>(1));
}

// The element at position (raw pointer), moving position on; null for a position out of range.
template <class List>
auto VsNextAtPosition(const List& list, POSITION& position) -> decltype(&*list[0])
{
    const auto index = reinterpret_cast<uintptr_t>(position);
    if (index == 0 || index > list.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index < list.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return &*list[index - 1];
}
