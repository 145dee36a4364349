#pragma once
// A drawing of a given canvas on white, exported by "Pure Vector Export" into
// a temporary folder that other programs then draw or read from.

#include "document/DrawingFixture.h"
#include "document/TempFolder.h"

#include <filesystem>
#include <string>

class PureVectorExportTest : public drawingtest::DrawingTest {
protected:
    void SetUpCanvas(int width, int height)
    {
        DrawingTest::SetUp();
        folder = MakeTempFolder();
        doc->CanvasSize = CSize(width, height);
        doc->CanvasColor = RGB(255, 255, 255);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        DrawingTest::TearDown();
    }
    std::string Export(const std::string& name)
    {
        const std::string path = Child(name);
        EXPECT_EQ(doc->ExportPureVector(CString::FromUtf8(path)), 1);
        return path;
    }
    std::string Child(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};
