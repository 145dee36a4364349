#pragma once
// A stand-in for what the view's placement asks of the rest of the program:
// loads a picture of a fixed size under a fixed name, answers the metafile
// dialog as told, and records every other call.

#include "exchange/VectorImport.h"
#include "objects/DrawObject.h"
#include "tests/view/ViewServicesDouble.h"
#include "view/PlacementServices.h"

#include <vector>

namespace viewtest {

class FakePlacementServices : public IPlacementServices {
public:
    FakePlacementServices() { SwapViewService(&ViewServices::placement, this); }
    ~FakePlacementServices() override { SwapViewService(&ViewServices::placement, nullptr); }
    CString LoadImageFile(CDrawObject& target, const CString& path) override
    {
        asked.push_back(path);
        if (fail) return CString();
        target.BitmapWidth = width;
        target.BitmapHeight = height;
        return loadedName;
    }
    CString ImportGifAsFrames(const CString& path) override
    {
        gifs.push_back(path);
        return gifFrames;
    }
    bool AskMetafileImport(const CString& path, CMetafileImportOptions& options) override
    {
        metafiles.push_back(path);
        if (!metafileConfirmed) return false;
        options = metafileAnswer;
        return true;
    }
    void OpenCharacterMap(CVistrelView&, const CString& path) override { fonts.push_back(path); }
    void InsertObjectFile(CVistrelView&, const CString& path, CPoint point) override
    {
        objectFiles.push_back(path);
        objectPoints.push_back(point);
    }

    int width = 40, height = 30;
    bool fail = false;
    CString loadedName = u"picture.png";
    CString gifFrames;
    bool metafileConfirmed = false;
    CMetafileImportOptions metafileAnswer;
    std::vector<CString> asked, gifs, metafiles, fonts, objectFiles;
    std::vector<CPoint> objectPoints;
};

}  // namespace viewtest
