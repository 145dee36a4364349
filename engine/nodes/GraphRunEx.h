#pragma once
// Run External App (type 106): a source node whose picture is made by an
// outside program. It keeps a connection image file, by default a temporary
// file of the effect's size in a folder of its own; a button opens that file
// in a program of the user's; a timer watches the file once a second and,
// when the program saves it, asks the host for a new run, which reads the
// file back as the node's output.
//
// Safety: a program path and arguments can come from an effect file, so a
// program runs without a question only when it is on this machine's list of
// recent programs and its arguments are empty or were allowed before in this
// session; anything else goes to the host's confirmation hook first, and
// without a hook, or on No, nothing runs. Programs start directly (no shell).
// Temporary files live in a private folder made with mkdtemp, and the node
// deletes only files it made there.

#include "engine/GraphNode.h"
#include "engine/TimerWnd.h"
#include "engine/nodes/NodeViewContext.h"

#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace torvane {

class CGraphRunEx : public CGraphNode, public ITimerTarget {
public:
    static constexpr int kTypeId = 106;
    static constexpr int kProgramParam = 1;
    static constexpr int kRecentParam = 2;
    static constexpr int kRunButton = 3;
    static constexpr int kArgumentsParam = 6;
    static constexpr int kImageParam = 8;
    static constexpr int kFormatParam = 9;
    static constexpr int kResetButton = 10;
    static constexpr int kSaveButton = 11;
    static constexpr int kMaxRecent = 10;
    static constexpr unsigned kWatchPeriodMs = 1000;
    enum Format { kBmp = 0, kTiff = 1, kPng = 2, kJpeg = 3 };

    // The host's question before a program it cannot vouch for runs: true to
    // run. A new hook forgets what the last one allowed.
    typedef std::function<bool(const CString& program, const CString& arguments, const CString& imageFile)>
        ConfirmHook;
    static ConfirmHook SetConfirmHook(ConfirmHook hook);
    // What starts the program (ShellExecute's "open" unless a test records it);
    // returns the open's result code, above 32 on success.
    typedef std::function<int(const CString& program, const CString& parameters)> LaunchHook;
    static LaunchHook SetLaunchHook(LaunchHook hook);

    CGraphRunEx();
    ~CGraphRunEx() override;

    void OnCreate() override;
    void SerializeExtra(CArchive& ar, int mode) override;
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnDoubleClick(CPoint point, UINT flags) override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;
    void OnTimerTick() override;

    // The temporary file's format from the image path's extension; an
    // unknown extension keeps the format parameter.
    void DetectFormat();
    // The bitmap resized to width × height with the kit's bicubic filter;
    // nothing when it is empty, already that size, or a side is below 1.
    static void FitToSize(CQuickBitmap& bitmap, int width, int height);

    void LoadRecentPrograms();
    void SaveRecentPrograms();
    void UpdateRecentList();
    // Puts path at the front; the list keeps the newest ten.
    void AddRecentProgram(const CString& path);
    // Makes a new temporary file from source (a blank one of the full size
    // without a readable source) when the node has no existing image file.
    void PrepareTempFile(const CString& source);
    void SaveTempFileAs();
    // Runs the program on the image file; 0 when nothing could be tried.
    int RunProgram();
    // The box caption: the program's file name (without ".exe" when it has
    // one), or "External App".
    CString GetCaption() const;
    // True for a file this node made in its private folder.
    bool IsTempFile(const CString& path) const;

    CString m_imagePath;
    CString m_loadedPath;
    int m_format = kBmp;
    std::vector<CString> m_recent;
    NodeViewContext m_view;

private:
    struct Snapshot {
        bool valid = false;
        time_t mtime = 0;
        unsigned long long size = 0;
        bool operator==(const Snapshot& other) const
        {
            return valid && other.valid && mtime == other.mtime && size == other.size;
        }
    };
    static Snapshot StatusOf(const CString& path);
    void TakeSnapshot() { m_snapshot = StatusOf(m_imagePath); }
    void StartWatching();
    bool EnsurePrivateFolder();
    void DeleteTempFile(const CString& path);
    // Whether the program may run: trusted, or the host's hook said yes.
    bool MayRun(const CString& program, const CString& arguments, const CString& imageFile);
    int ChangeFormat();
    void SendFileChanged();

    CString m_privateFolder;
    std::set<std::u16string> m_madeFiles;
    Snapshot m_snapshot;
    bool m_missingNotified = false;
    std::unique_ptr<CTimerWnd> m_timer;
};

} // namespace torvane
