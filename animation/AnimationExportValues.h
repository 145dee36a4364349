#pragma once
// What the document hands the Export Animation dialog, and the call that
// runs it (ExportAnimationDlg.cpp).

class IAnimationDocumentServices;

struct CAnimationExportValues {
    IAnimationDocumentServices* document = nullptr;
    int frameFlag = 0;       // the animation-mode export frame ("Export Crop")
    int canvasWidth = 0;
    int canvasHeight = 0;
    int megaRender = 0;      // 0 Normal, 1 HD (2x), 2 UHD (4x)
    int fps = 0;
    int format = 0;          // "Settings"/"AniExportType"
    int frameCount = 0;      // the timeline's last frame + 1
    int rangeEnd = 0;        // the same, as the end of the range
    int totalFrames = 0;     // the frames an export of all scenes renders
    int currentScene = 0;
};

// Runs the Export Animation dialog on the values (modal).
void RunExportAnimationDialog(const CAnimationExportValues& values);
