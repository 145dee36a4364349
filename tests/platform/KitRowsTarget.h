#pragma once
// Rows of B, G, R, A a test owns, top row first, for the kit's row readers.

#include "KitTestSupport.h"

#include "platform/imaging/KitRowTarget.h"

namespace kittest {

using RowReader = BOOL (*)(HISSRC, const KitRowTarget*, UINT*, UINT*);

struct RowsTarget {
    explicit RowsTarget(RowReader reader) : read(reader) {}

    RowReader read;
    Bytes bgra;
    UINT width = 0, height = 0;
    bool refuse = false;
    int rowsAsked = 0;

    static BOOL Prepare(void* context, UINT w, UINT h)
    {
        auto* self = static_cast<RowsTarget*>(context);
        if (self->refuse) return FALSE;
        self->width = w;
        self->height = h;
        // Filled with a value the decoders never leave in the alpha byte.
        self->bgra.assign(size_t(w) * h * 4, 7);
        return TRUE;
    }
    static BYTE* Row(void* context, UINT y)
    {
        auto* self = static_cast<RowsTarget*>(context);
        ++self->rowsAsked;
        EXPECT_LT(y, self->height);
        return self->bgra.data() + size_t(y) * self->width * 4;
    }
    // The reader's error code for the file.
    UINT Read(const Bytes& file)
    {
        const KitRowTarget target{Prepare, Row, this};
        HISSRC source = _is6_OpenMemorySource(file.data(), UINT(file.size()));
        UINT w = 0, h = 0;
        const BOOL done = read(source, &target, &w, &h);
        const UINT error = _is6_GetLastError();
        _is6_CloseSource(source);
        EXPECT_EQ(done != FALSE, error == IS_ERR_OK);
        if (done) {
            EXPECT_EQ(w, width);
            EXPECT_EQ(h, height);
        }
        return error;
    }
};

} // namespace kittest
