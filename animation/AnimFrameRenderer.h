#pragma once
// Turns the document's animation into frame files for the animation export:
// every frame of every scene is put into place, rendered through the
// document and written into the work folder, its path appended to one of the
// export's frame lists. Runs on the UI thread, pumping the host window's
// messages after every frame; a stop request ends the rendering after the
// frame in progress. A frame file that cannot be written or read ends the
// rendering with an error message and is not listed.
//
// Sources: AnimFrameRenderer.cpp (the scene loop and the three renderings),
// AnimFrameLoop.cpp (blending the end of a list into its start).

#include "animation/AnimExportSettings.h"
#include "platform/framework/Collections.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <functional>

class CFrameFileQueue;
class CISImageEx;
class IAnimationDocumentServices;
class IAnimExportServices;

// The export's frame lists, full paths in playing order, and the Mega-Render
// choice each Mega-Render list was completed with (0: not valid).
struct CAnimExportFrames {
    CStringArray previewJpegs;    // "frame%06d.jpg": 24 bits over the canvas colour
    CStringArray transparentPngs; // "transp%06d.png": 32 bits, transparent background
    CStringArray megaJpegs;       // "mega%06d.jpg": at 2 or 4 times the size
    CStringArray megaPngs;        // "mega%06d.png"
    CStringArray loopFrames;      // "loop%06d.jpg" or ".png": the last blended frames
    int megaJpegFactor = 0;
    int megaPngFactor = 0;
};

// One pixel of a loop blend of 32-bit R, G, B, A pixels: the head laid over
// the tail, the head weighted by t and the tail by 1 - t. Fully transparent
// results are 0 in all four bytes.
void BlendLoopPixel(const BYTE* head, const BYTE* tail, double t, BYTE* out);

class CAnimFrameRenderer {
public:
    // How a rendering ended.
    enum Result { Done, Stopped, Failed };

    CAnimFrameRenderer(IAnimationDocumentServices* document, CAnimExportSettings& settings, CAnimExportFrames& frames,
                       IAnimExportServices& host);

    // The work folder: by default "AnimExport" of the user's "Vistrel5"
    // folder, made when missing.
    void SetWorkFolder(const CString& folder) { m_workFolder = folder; }
    CString GetWorkFolder();

    // Puts every animated object into its state at the frame; with noRender
    // the objects take the state without rendering themselves.
    void SetAnimationFrame(int frame, int noRender);
    // Every frame as a preview JPEG, then the loop blend (also after a stop).
    // Failed also when there is no document.
    Result RenderPreviewFrames();
    // Every frame as a transparent PNG, then the loop blend.
    Result RenderTransparentFrames();
    // Every frame through the document's Mega-Render at the Mega-Render
    // choice, as PNG or JPEG; frames already rendered at that choice are
    // reused. Then the loop blend, unless stopped.
    Result RenderFrames(BOOL png);
    // With Make Loopable set and at least two frames: blends the last L
    // frames (L = the loop frames, at most count - 1) into the first L and
    // rotates the list so that it plays on into its start. False on a file error.
    bool MakeLoopable(CStringArray& list, BOOL png);
    // Deletes the work folder's files of the extension whose names contain the part.
    void DeleteWorkFiles(const CString& extension, const CString& namePart);
    // Deletes each listed file that exists, then empties the list.
    static void DeleteListedFiles(CStringArray& list);

private:
    // Calls render(frame, n) for frames 0..last of every scene, n counting
    // from 1 across scenes, with progress and message pumping after each.
    Result ForEachFrame(const std::function<bool(int frame, int n)>& render);
    CString FramePath(const char16_t* prefix, int n, bool png);
    // Renders the frame and hands it to the queue as a JPEG over the canvas
    // colour, or as a PNG with a transparent background, and lists the file;
    // false once an earlier frame could not be written.
    bool RenderFrameFile(int frame, const CString& path, bool transparent, CStringArray& list, CFrameFileQueue& files);
    // Waits for the queued files. When one could not be written: reports it,
    // drops it and every later file from the list and answers Failed.
    Result FinishFrameFiles(CFrameFileQueue& files, CStringArray& list, Result result);
    // code: the imaging kit's error, 0 when it gave none.
    void ReportFileError(const CString& path, UINT code, bool writing);
    // Loads a frame of the list at the depth (24 or 32 bits).
    bool LoadFrame(const CString& path, CISImageEx& image, bool withAlpha);

    IAnimationDocumentServices* m_document;
    CAnimExportSettings& m_settings;
    CAnimExportFrames& m_frames;
    IAnimExportServices& m_host;
    CString m_workFolder;
};
