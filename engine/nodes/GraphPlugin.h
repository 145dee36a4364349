#pragma once
// The plug-in node (type 0xFFFFFF): runs a node from a shared library of the
// "Plugins" folder (engine/TorvanePlugin.h). The node turns what the plug-in
// object declares (name, pins, colours, width, flags, parameters) into an
// ordinary node and forwards processing, drawing, mouse, button, parameter
// and view-context events to it through one table of 30 records.
//
// A library the node cannot use (not loadable, or without "Create_Plugin" or
// "Release_Plugin") leaves a node that draws "Plugin Error" and passes its
// input through.

#include "engine/GraphNode.h"
#include "engine/TorvanePlugin.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/NodeViewContext.h"

#include <array>
#include <memory>

namespace torvane {

class CGraphPlugin : public CGraphNode {
public:
    static constexpr int kTypeId = kPluginTypeId;

    CGraphPlugin();
    ~CGraphPlugin() override;

    void LoadFromPath(const CString& path) override;
    int Process(const CQuickBitmap* in) override;
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnLButtonUp(CPoint point, UINT flags) override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left, double top,
                       double right, double bottom, double scale) override;

    bool HasPlugin() const { return m_plugin != nullptr; }
    // The records' values and texts from the parameters (a control's value first).
    void UpdateTable();
    PluginParam* GetTable() { return m_table.data(); }
    int GetTableCount() const { return m_count; }

    CString m_pluginName;
    CString m_smallIcon = u"miniplug";
    int m_noSmallIcon = 0;
    int m_wantsViewContext = 0;
    int m_wantsMouse = 0;
    int m_windowMode = 0;
    int m_wantsParamChanges = 0;
    int m_drawMode = 0;

private:
    void Unload();
    void LoadPreview(const CString& libraryPath);
    // The small icon at the bottom right of the box, tinted with its fill;
    // left out while the generic plug-in picture stands for the plug-in's own.
    void DrawSmallIcon(CDC* dc, int offsetX, int offsetY, COLORREF tint, float zoom);
    // A node without its library: the box, the generic picture and "Plugin Error".
    int DrawError(CDC* dc, int offsetX, int offsetY, int currentId, float zoom);
    void ApplyFlags(unsigned flags);
    void RebuildParameters(int count);
    // A control's new value from record 1, after the plug-in reported a change.
    void TakeControlValue();
    int ProcessWindowMode(const CQuickBitmap* in);

    void* m_library = nullptr;
    ReleasePluginProc m_release = nullptr;
    IGraphPlugin* m_plugin = nullptr;
    std::array<PluginParam, kPluginParamCount> m_table;
    int m_count = 0;
    NodeViewContext m_view;
    CQuickBitmap m_smallIconPicture;
    bool m_smallIconTried = false;
    CISImageEx m_windowImage;
    CString m_windowImagePath;
};

} // namespace torvane
