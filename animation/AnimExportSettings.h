#pragma once
// The settings of an animation export: the values the export dialog shows,
// the seven it keeps in the profile (section "Settings"), and every value the
// frame rendering and the writers read. The dialog fills one record and the
// renderings and writers take it by reference.

#include "platform/framework/String.h"

// Format codes: the index in the dialog's format list.
enum AnimExportFormat {
    ANIM_EXPORT_GIF = 0,
    ANIM_EXPORT_CSS_SPRITE = 1,
    ANIM_EXPORT_JPG_SEQUENCE = 2,
    ANIM_EXPORT_FBF_SOLID = 3,
    ANIM_EXPORT_FBF_TRANSPARENT = 4,
};

// Mega-Render choices: the frames rendered at 1, 2 or 4 times the frame size.
enum AnimMegaRender { MEGA_RENDER_NORMAL = 0, MEGA_RENDER_HD = 1, MEGA_RENDER_UHD = 2 };

// Resize methods.
enum AnimResizeMethod { ANIM_RESIZE_BICUBIC = 0, ANIM_RESIZE_SMOOTHER = 1, ANIM_RESIZE_SHARPER = 2 };

struct CAnimExportSettings {
    // ---- kept in the profile ----
    int exportFps = 15;     // "AniExportFPS": frames per second of the output (with change)
    int formatCode = 0;     // "AniExportType"
    int resizeMethod = 0;   // "AniResType"
    int sharpenAmount = 0;  // "AniSharpen", 0..100
    int loopFrames = 10;    // "LoopFrames": loop transition frames
    int exportScenes = 0;   // "ExportScenes": 0 all scenes, 1 the current one
    int newWidth = 0;       // "ExpResizeW": 0 = the frame width

    // ---- the dialog's other values ----
    int newHeight = 0;
    int documentFps = 30;       // the rate at which the frames are rendered
    float playbackSpeed = 1.0f; // applies with change
    int change = 0;             // the export frame rate and the playback speed apply
    int resize = 0;             // every frame goes to the new size
    int sharpen = 0;            // every frame is sharpened by the amount
    int makeLoopable = 0;       // the end of the frames is blended into their start
    int megaRender = MEGA_RENDER_NORMAL;
    int frameWidth = 0;         // size of the normal frames
    int frameHeight = 0;
    int megaFrameWidth = 0;     // size of the Mega-Render frames
    int megaFrameHeight = 0;
    int frameCount = 0;         // the dialog's "number of frames"

    // The seven profile values (their defaults when missing).
    void ReadProfile();
    void WriteProfile() const;
    // New height = new width / (frame width / frame height), truncated; kept
    // when the frame height is 0.
    void UpdateNewHeight();
    // A frame of this size was rendered or loaded: the frame size follows it,
    // and the new size is the frame size when the new width is 0, else the
    // new height follows the new width.
    void TakeFrameSize(int width, int height);
    // 1, 2 or 4.
    int MegaRenderFactor() const;
};
