#pragma once
// What the document's export commands ask of the rest of the program: the
// active canvas view's steps around an export, and the Export Animation
// dialog. The defaults take the steps on the document's active canvas view
// and open no dialog; the animation export installs its dialog, tests their
// doubles.

class CVistrelDoc;

// What the Export Animation dialog is handed.
struct CAnimationExportValues {
    CVistrelDoc* document = nullptr;
    int frameFlag = 0;       // the animation-mode export frame ("Export Crop")
    int canvasWidth = 0;
    int canvasHeight = 0;
    int megaRender = 0;      // 0 Normal, 1 HD (2x), 2 UHD (4x)
    int fps = 0;
    int format = 0;          // "Settings"/"AniExportType"
    int frameCount = 0;      // the timeline's last frame + 1
    int rangeEnd = 0;        // the same, as the end of the range
    int totalFrames = 0;     // the frames of all scenes + 1
    int currentScene = 0;
};

class IDocumentExportHost {
public:
    virtual ~IDocumentExportHost() = default;
    // The active view stops its animation playback.
    virtual void StopPlayback(CVistrelDoc& document);
    // The active view clears its current object and repaints at once; after
    // an animation export it also rebuilds its whole back buffer.
    virtual void ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport);
    // Runs the Export Animation dialog on the values (modal).
    virtual void RunAnimationExport(CAnimationExportValues& values);
};

// The installed host, or the defaults; null restores the defaults.
IDocumentExportHost& GetDocumentExportHost();
void SetDocumentExportHost(IDocumentExportHost* host);
