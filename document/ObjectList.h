#pragma once
// The objects of an owning list as the plain list the renderers take.

#include "objects/DrawObject.h"

#include <memory>
#include <vector>

inline std::vector<CDrawObject*> ObjectPointers(const std::vector<std::unique_ptr<CDrawObject>>& objects)
{
    std::vector<CDrawObject*> list;
    list.reserve(objects.size());
    for (const auto& object : objects) list.push_back(object.get());
    return list;
}
