#pragma once
// The writers of the animation export: animated GIF, frame files of solid or
// transparent frames, CSS sprite sheet with its page, and JPEG sequence. Each
// asks for its output file, takes the rendered frames (rendering them first
// when needed), writes them one after the other on the UI thread while the
// host window stays responsive, and reports the result in the host's info
// text. A stop request ends a writer after the frame in progress; what was
// written stays and is finished as usual.
//
// Sources: AnimExportWriter.cpp (the shared steps: output file, frame lists,
// processing by the export settings, frames prepared ahead on the worker
// pool), AnimExportGif.cpp, AnimExportFbf.cpp, AnimExportSprite.cpp.

#include "animation/AnimExportSettings.h"
#include "animation/AnimTimeBase.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAnimFrameRenderer;
class CISImageEx;
class IAnimExportServices;
struct CAnimExportFrames;

// Loads a rendered JPEG frame as a 24-bit picture; 0 or the kit's error.
UINT LoadExportFrame(const CString& path, CISImageEx& picture);
// The export settings' resize and sharpening, applied in place.
void ApplyExportSettings(CISImageEx& picture, const CAnimExportSettings& settings);

// The values of the sprite page's seven placeholders.
struct CSpritePageValues {
    int frameWidth = 0;
    int frameHeight = 0;
    CString imageName; // the sheet's file name
    int64_t totalWidth = 0;
    CString animationName;
    int64_t durationTenths = 0; // the animation's length, truncated to tenths of a second
    int steps = 0;
};
// A template's bytes as text: UTF-8, a leading byte-order mark dropped.
CString TemplateText(const std::string& bytes);
// The template with every placeholder replaced wherever it stands; the two
// names are HTML-escaped.
CString FillSpritePage(const CString& page, const CSpritePageValues& values);

class CAnimExportWriter {
public:
    CAnimExportWriter(CAnimFrameRenderer& renderer, CAnimExportSettings& settings, CAnimExportFrames& frames,
                      IAnimExportServices& host);

    void ExportGif();
    void ExportFbf();
    void ExportFbfTransparent();
    void ExportCssSprite();
    void ExportJpgSequence();

    // The template of the "Animation" store (user copy first, then the
    // factory copy beside the program), read as UTF-8; 0 when it is missing,
    // unreadable or larger than 1 MB.
    static int ReadTemplate(CString& text, const CString& name);
    // Writes the text as UTF-8, replacing the file; 0 when it cannot be written.
    static int WriteTextFile(const CString& path, const CString& text);
    // The page's animation name: the file name without its extension, " "
    // made "-" and "." removed; "my" for a path without a folder.
    static CString AnimationName(const CString& pagePath);

private:
    // A frame taken from the time base, loaded and processed ahead.
    struct Prepared {
        CAnimTimeBase before; // the time base at this frame
        std::unique_ptr<CISImageEx> picture;
        bool loaded = false;
        int loadedWidth = 0;
        int loadedHeight = 0;
    };

    void ExportFrameFile(bool transparent);
    // The system's save dialog; the folder of the chosen path is remembered
    // in "Export"/"Path". False for Cancel.
    bool AskOutputFile(const char16_t* filter, const char16_t* extension, const char16_t* title, CString& path);
    // The preview frames, rendered first when the list is empty; false when
    // none are there after a complete rendering.
    bool TakePreviewFrames();
    // How many frames are prepared ahead: a few a thread.
    static size_t FramesAhead();
    // Up to count frames from the time base at its state, loaded and
    // processed side by side (the time base itself is not moved).
    std::vector<Prepared> PrepareFrames(const CStringArray& list, const CAnimTimeBase& timeBase, size_t count) const;
    // Brings a loaded frame to the output size, which the first loaded frame sets.
    void FitToOutput(CISImageEx& picture);
    // Prepares the time base's frames a batch ahead and hands each to
    // take(prepared) in order, advancing the time base; take's false ends the walk.
    void WalkFrames(const CStringArray& list, CAnimTimeBase& timeBase, const std::function<bool(Prepared&)>& take);
    void ReportWriteError(const CString& path, UINT code);

    CAnimFrameRenderer& m_renderer;
    CAnimExportSettings& m_settings;
    CAnimExportFrames& m_frames;
    IAnimExportServices& m_host;
    CSize m_outputSize;
};
