#pragma once
// What the document's export commands ask of the rest of the program: the
// active view's steps around an export, and the Export Animation dialog. The
// defaults do nothing; the canvas view and the animation export install the
// real ones.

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
    virtual void StopPlayback(CVistrelDoc& document) { (void)document; }
    // The active view clears its current object and repaints at once; after
    // an animation export it also redraws its whole back buffer and clears
    // its playback-frame marker.
    virtual void ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport)
    {
        (void)document, (void)afterAnimationExport;
    }
    // Runs the Export Animation dialog on the values (modal).
    virtual void RunAnimationExport(CAnimationExportValues& values) { (void)values; }
};

// The installed host, or the defaults; null restores the defaults.
IDocumentExportHost& GetDocumentExportHost();
void SetDocumentExportHost(IDocumentExportHost* host);
