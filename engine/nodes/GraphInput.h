#pragma once
// The Image node (type 7): a second picture brought into the graph from an
// image or camera RAW file, fitted to the main image by one of five modes
// after the flips, turn and crop stored with the node. It does its work when
// the run hands out the view context and keeps the result for later runs
// with the same view and settings; its Process only reports whether that
// result exists. A file that is not found is looked for in the textures
// folders, else replaced by a picture that names it.

#include "engine/GraphNode.h"

#include <vector>

namespace torvane {

class CGraphInput : public CGraphNode {
public:
    static constexpr int kTypeId = 7;
    enum Param {
        kLabel = 0,
        kFile = 1,
        kFit = 2,
        kTileFactor = 3,
        kBackground = 4,
        kPreserveAlpha = 5,
        kPlaceLabel = 6,
        kSize = 7,
        kOffsetX = 8,
        kOffsetY = 9,
        kAlign = 10,
        kEditCrop = 11,
        kFlipH = 12,
        kFlipV = 13,
        kTexturesNote = 14,
    };
    enum Fit { kStretch = 0, kFitInside = 1, kFitOutside = 2, kTile = 3, kSizeAndPlace = 4 };
    enum Align { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3, kMiddle = 4 };

    CGraphInput();
    // Deletes the temporary files this node made.
    ~CGraphInput() override;

    void SerializeExtra(CArchive& ar, int flag) override;
    int Process(const CQuickBitmap* in) override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    // Prepares the output; 1 when a valid one exists afterwards.
    // The standard box; above zoom 1 the picture in it; the file's name as a tag.
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    // The file name of the File parameter without its folder and extension.
    CString GetFileTitle() const;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // The file behind a path as the node finds it: the path itself, else the
    // program's textures folder, else the user's Textures folder; empty when
    // none exists.
    static CString ResolveFile(const CString& path);
    // The private folder that holds the JPEG copies of camera RAW files.
    static CString RawCopyFolder();
    // The copy of a RAW file: named by its full path, size and time, so two
    // files of one name never share a copy.
    static CString RawCopyPath(const CString& rawPath);

    // Crop fractions of the turned image and the turn in radians, set by the
    // host's editor.
    double m_cropLeft = 0;
    double m_cropRight = 1;
    double m_cropTop = 0;
    double m_cropBottom = 1;
    double m_rotation = 0;
    bool IsMissing() const { return m_missing != 0; }
    const std::vector<CString>& GetTempFiles() const { return m_tempFiles; }

private:
    struct Settings;
    bool CacheStillValid(int imageWidth, int imageHeight, double left, double top, double right, double bottom,
                         double scale) const;
    void Rebuild(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double scale);
    // The loaded, flipped, turned and cropped file as a node image; false
    // when nothing could be loaded.
    bool LoadWorkingImage(const CString& path, CQuickBitmap& working);
    void Compose(CQuickBitmap& working, int targetWidth, int targetHeight, bool final, int fit);
    void FillOutput(CQuickBitmap& working, int imageWidth, int imageHeight, double scale, bool final);
    void MakePlaceholder(const CString& path, int width, int height);
    void ShowFitParams(int fit);

    CString m_path;
    int m_lastFit = -1;
    int m_lastBackground = 0;
    double m_lastTileFactor = 1;
    double m_lastSize = 0;
    double m_lastOffsetX = 0;
    double m_lastOffsetY = 0;
    int m_lastAlign = 0;
    int m_preserveAlpha = 1;
    double m_viewLeft = 0;
    double m_viewRight = 0;
    double m_viewTop = 0;
    double m_viewBottom = 0;
    double m_viewScale = 1;
    double m_spare[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    int m_lastFlipH = 0;
    int m_lastFlipV = 0;
    int m_missing = 0;
    std::vector<CString> m_tempFiles;
};

} // namespace torvane
