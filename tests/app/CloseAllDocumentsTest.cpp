// Close All, the application's command over the open documents: one
// question for the modified drawing, and the answer decides which stay open.

#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "document/DocumentFixture.h"
#include "platform/windowing/DocTemplate.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/View.h"
#include "tests/app/ApplicationServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace close_all_documents_test {

using namespace doctest;

class OpenSaveTest : public DocumentTest {};

TEST_F(OpenSaveTest, CloseAllAsksForEachModifiedDocument)
{
    CVistrelApp* app = TestVistrelApp();
    auto* documents = new CMultiDocTemplate(IDR_VISTRELTYPE, RUNTIME_CLASS(CVistrelDoc), RUNTIME_CLASS(CFrameWnd),
                                            RUNTIME_CLASS(CView));
    app->AddDocTemplate(documents);
    // Cancel keeps the three documents open; No closes them without saving, so none is left.
    struct Case {
        int answer;
        int remaining;
    } cases[] = {{IDCANCEL, 3}, {IDNO, 0}};
    for (const Case& c : cases) {
        std::vector<CVistrelDoc*> open;
        for (int i = 0; i < 3; ++i) {
            auto* doc = new CVistrelDoc;
            documents->AddDocument(doc);
            open.push_back(doc);
        }
        // With one shape and the flag set, the first document is the one that raises the question;
        // the third is neither filled nor flagged.
        open[0]->Objects.push_back(Shape(0, 0, 10, 10, 0));
        open[0]->SetModifiedFlag(TRUE);
        open[1]->SetModifiedFlag(TRUE);  // an empty drawing: no question
        // Static because the handler below captures nothing; both are set again for each answer,
        // or the second round would count on from the first.
        static int answer, asked;
        answer = c.answer;
        asked = 0;
        const VsMessageBoxHandler previous = VsSetMessageBoxHandler([](const CString& text, const CString&, UINT) {
            // Adds 1 for a box with this text and 0 for another, so an unrelated message does not
            // spoil the count.
            asked += text.Find(u"Save changes") >= 0;
            return answer;
        });
        app->OnCmdMsg(ID_FILE_CLOSE_ALL, CN_COMMAND, nullptr, nullptr);
        VsSetMessageBoxHandler(previous);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(app->GetOpenDocumentCount(), c.remaining);
        // After Cancel three documents remain. Clearing the flag lets them close without a
        // question, and the next round's count then starts from none.
        if (c.remaining) {
            open[0]->SetModifiedFlag(FALSE);
            app->CloseAllDocuments(FALSE);
        }
    }
}

}  // namespace close_all_documents_test
