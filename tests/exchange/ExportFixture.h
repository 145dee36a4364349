#pragma once
// The export tests' fixture: a capture-mode document with a small picture,
// private settings and documents folders, message boxes recorded and the
// save dialog answered with a chosen path (or cancelled).

#include "exchange/ExportDlg.h"

#include "animation/UserDiffData.h"
#include "document/DocumentFixture.h"
#include "common/ScratchFolder.h"
#include "platform/windowing/FileDialog.h"

#include <string>
#include <vector>

class ExportTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        CUserDiffData::SetDocumentsFolderOverride(CString::FromUtf8(folder.Child("Documents")));
        previousHook = VsSetFileDialogHook([this](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            requests.push_back(request);
            if (answer_.empty()) return false;
            answer.paths.push_back(CString::FromUtf8(answer_));
            return true;
        });
    }
    void TearDown() override
    {
        VsSetFileDialogHook(previousHook);
        CUserDiffData::SetDocumentsFolderOverride(CString());
        DocumentTest::TearDown();
    }

    // A capture of width × height: pixel i is (i × 37, i × 11, 255 - i) on a
    // white first column (the background colour).
    void SetCapture(int width, int height)
    {
        doc.EditMode = 0;
        doc.OutputWidth = width;
        doc.OutputHeight = height;
        doc.OutputImage.assign(size_t(width) * size_t(height) * 3, 0);
        for (int i = 0; i < width * height; ++i) {
            BYTE* p = &doc.OutputImage[size_t(i) * 3];
            const bool background = i % width == 0;
            p[0] = background ? 255 : BYTE(i * 37);
            p[1] = background ? 255 : BYTE(i * 11);
            p[2] = background ? 255 : BYTE(255 - i);
        }
        dialog.Document = &doc;
    }
    // Exports to `name` in the scratch folder; the file's path.
    std::string Export(const std::string& name)
    {
        answer_ = folder.Child(name);
        dialog.PrepareSource();
        dialog.ExportImage(1);
        return answer_;
    }
    void Cancel() { answer_.clear(); }

    ScratchFolder folder;
    CVistrelDoc doc;
    CExportDlg dialog;
    std::vector<VsFileDialogRequest> requests;
    std::string answer_;
    VsFileDialogHook previousHook;
};
