#pragma once
// The picture both sides of the bare-host test run the effect on.

#include <cstddef>
#include <vector>

namespace barehost {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

inline std::vector<unsigned char> Picture()
{
    std::vector<unsigned char> picture(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<unsigned char>((i % 4 == 3) ? 255 : (i * 37 + i / 389) & 0xFF);
    return picture;
}

} // namespace barehost
