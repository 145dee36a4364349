/*
 * Installs a handler that records the text and type it is given, then checks that AfxMessageBox
 * returns its answer. The answers used by default are checked separately, without showing a box.
 */
#include "platform/framework/MessageBox.h"

#include <gtest/gtest.h>

namespace message_box_test {

CString g_lastText;
UINT g_lastType = 0;

int Answer(const CString& text, const CString&, UINT type)
{
    g_lastText = text;
    g_lastType = type;
    return IDNO;
}

TEST(MessageBoxTest, HandlerAnswersAndDefaultsFollowTheType)
{
    // The handler is shared by the whole process, so the previous one is kept and put back below.
    VsMessageBoxHandler previous = VsSetMessageBoxHandler(Answer);
    EXPECT_EQ(AfxMessageBox(u"Corupted Data!", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(g_lastText, u"Corupted Data!");
    EXPECT_EQ(g_lastType, MB_YESNO | MB_ICONQUESTION);
    VsSetMessageBoxHandler(previous);

    EXPECT_EQ(VsDefaultMessageBoxAnswer(MB_OK), IDOK);
    EXPECT_EQ(VsDefaultMessageBoxAnswer(MB_YESNO), IDYES);
    EXPECT_EQ(VsDefaultMessageBoxAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(VsDefaultMessageBoxAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
}

}  // namespace message_box_test
