#pragma once
// The render pipeline of a drawing object as one ordered table. Each entry
// belongs to a numbered step of the pipeline (1 to 34; a step may hold
// several entries), runs when its condition holds, announces its progress
// number and text to the progress target first, then runs its stage.
// CDrawObject::Render walks the table from the top; once a render mode has
// ended (pass.finished) only the last entry, the timing, runs.
//
// The stages are free functions over the pass (RenderStages.h).

#include "objects/RenderPass.h"
#include "platform/framework/Types.h"

#include <cstddef>
#include <functional>
#include <vector>

struct CRenderStage {
    int step;              // the pipeline step, 1..34
    const char* name;      // short name, for tests and tracing
    int progressStep;      // number announced with text
    LPCTSTR text;          // announced to the progress target; nullptr for none
    bool (*condition)(const CRenderPass& pass);  // nullptr: always runs
    void (*run)(CRenderPass& pass);
};

// Walks the table for one render (CDrawObject::Render).
void RunRenderStages(CRenderPass& pass);

// Test hook: called for every entry whose condition held, before it runs.
using RenderStageObserver = std::function<void(const CDrawObject& object, const CRenderStage& stage)>;
void SetRenderStageObserver(RenderStageObserver observer);

// Whether a render of the object reads and writes nothing but the object
// (no texture, surface or frame file, no painterly randomness, no lens or
// layer that takes the document around it, no wait cursor, nobody
// observing): renders of such objects may run side by side.
bool RendersOnItsOwn(const CDrawObject& object);

// Whether the render shows the wait cursor: the last one took long.
bool RenderShowsWaitCursor(const CDrawObject& object, int live);
