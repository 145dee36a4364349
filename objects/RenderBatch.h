#pragma once
// The renders one frame of an animation asks for, in document order. Objects
// whose render reads nothing but themselves wait in the batch and render side
// by side on the worker pool; any other object renders at once, after those
// waiting before it, so it finds every object before it rendered and none
// after it, as renders one by one would leave them. Each render uses the
// render memo, as the frames of an animation do.

#include <vector>

class CDrawObject;

class CRenderBatch {
public:
    CRenderBatch() = default;
    CRenderBatch(const CRenderBatch&) = delete;
    CRenderBatch& operator=(const CRenderBatch&) = delete;

    void Add(CDrawObject* object);
    // Renders what waits. Call it before anything looks at the pictures.
    void Flush();

private:
    std::vector<CDrawObject*> m_waiting;
};
