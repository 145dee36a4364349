#pragma once
// The drawing as the animation meets it: its objects, timeline and scenes,
// the renders of one frame, the scene commands that ask the user, and the
// state the Timeline pane follows. The document implements it.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <memory>
#include <vector>

class CAnimTimeline;
class CDIBSection;
class CDrawObject;
class CSceneList;

class IAnimationDocumentServices {
public:
    virtual ~IAnimationDocumentServices() = default;

    // The drawing's objects, back to front; its timeline and scenes.
    virtual const std::vector<std::unique_ptr<CDrawObject>>& AnimatedObjects() const = 0;
    virtual CAnimTimeline& AnimationTimeline() = 0;
    virtual CSceneList& AnimationScenes() = 0;
    virtual void SwitchToAnimationScene(int scene) = 0;
    // After the objects took a frame's state: group bounds, then the objects
    // that draw what lies behind them.
    virtual void RefreshAnimatedDrawing() = 0;
    // The frame on the canvas colour.
    virtual void RenderAnimationFrame(CDIBSection& target, BOOL transparent) = 0;
    // The frame at scaleIndex + 2 times the canvas into a PNG or a JPEG file
    // (the other path empty), with a preview and the size written; 1 on success.
    virtual int RenderAnimationFrameFile(const CString& pngPath, const CString& jpegPath, int scaleIndex,
                                         BOOL transparent, CDIBSection* preview, int* width, int* height) = 0;

    // Scene commands: each asks the user first; 1 when done.
    virtual int DeleteAnimationSceneAsk(int scene) = 0;
    virtual int ReverseAnimationSceneKeyframes(int scene) = 0;
    // The present scene's objects and timeline kept into its record.
    virtual void StoreCurrentAnimationScene() = 0;

    // What the Timeline pane follows and leaves behind.
    virtual bool InAnimationMode() const = 0;
    virtual bool EditsInsideGroup() const = 0;
    virtual void SetLastClickWindow(int window) = 0;
    virtual void SaveAnimationUndoState(int kind) = 0;
};
