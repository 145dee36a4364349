#include "raster/ProductTable.h"

namespace {

struct ProductTableData {
    BYTE v[256][256];
};

constexpr ProductTableData MakeProductTable()
{
    ProductTableData t{};
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const double p = a * (b / 255.0);
            t.v[a][b] = static_cast<BYTE>(p > 255 ? 255 : static_cast<int>(p));
        }
    return t;
}

// Built by the compiler, so it is ready before any other static initialiser runs.
constexpr ProductTableData kProductTable = MakeProductTable();

} // namespace

const BYTE (&ProductTable)[256][256] = kProductTable.v;
