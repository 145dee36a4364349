#pragma once
// The Film Simulation node (type 117): recolours its input through a Hald
// colour lookup table chosen from the presets found at run time, the PNG
// files of the program's film folder and of the user's Torvane film folder,
// mixed with the input by a strength. Its record in effect-graph files is
// the chosen preset's file name, so an effect finds its preset again on a
// machine that lists the presets in another order.

#include "engine/GraphNode.h"
#include "engine/imaging/ISImageEx.h"
#include "engine/nodes/HaldClut.h"

#include <vector>

namespace torvane {

class CGraphFilm : public CGraphNode {
public:
    static constexpr int kTypeId = 117;
    enum Param { kStrength = 0, kPresetsLabel = 1, kPreset = 2, kClutStatus = 3, kProduct = 4, kOrigin = 5,
                 kTrademarks = 6 };
    // More files than this in the two folders are not listed.
    static constexpr int kMaxPresets = 4096;

    CGraphFilm();

    int Process(const CQuickBitmap* in) override;
    // One string: the preset's file name without folder, or empty.
    void SerializeExtra(CArchive& ar, int mode) override;
    void ExportParam(int index, CGraphParamItem* entry) override;
    void GetParamSaveText(int index, CString* text) override;
    void ResetParams() override;

    // Lists the presets of both folders and makes them the selector's items.
    void ScanPresets();
    const std::vector<CString>& GetPresetPaths() const { return m_presetPaths; }
    int GetLevel() const { return m_level; }
    // The preset label of a file path: the name without folder and
    // extension, "_" as spaces, the first letter in upper case.
    static CString PresetLabel(const CString& path);

private:
    // Loads the CLUT of path (empty: none) and reports the load in parameter 3.
    void LoadClut(const CString& path);

    std::vector<CString> m_presetPaths;
    CString m_clutPath;
    CISImageEx m_clut;
    HaldLookup m_lookup;
    int m_level = 0;
    int m_scanned = 0;
};

} // namespace torvane
