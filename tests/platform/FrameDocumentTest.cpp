/*
 * Drives a small multi-document application through creating, saving, opening, closing and listing
 * recent files. Nothing waits for a user: message boxes go to a handler that logs the text and
 * returns a preset answer, and file dialogs go to a hook that returns a preset path. A test sets
 * those answers first, then sends a command or WM_CLOSE, and finally looks at the document, the
 * logged boxes and the scratch folder. The answers stay in force until they are changed, and the
 * box log grows through the whole test.
 */
#include "FrameFixture.h"

#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace frame_document_test {

// The button that the next boxes report. SetUp puts it back to No, as a global outlives the single
// test.
int g_boxAnswer = IDNO;
std::vector<CString> g_boxTexts;

// Stands in for the message box. It returns immediately, so a SendMessage that leads to a question
// comes back with the answer already applied.
int AnswerBox(const CString& text, const CString&, UINT)
{
    g_boxTexts.push_back(text);
    return g_boxAnswer;
}

class FrameDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the application starts, so that a box shown during the start is
        // answered too.
        m_savedBox = VsSetMessageBoxHandler(&AnswerBox);
        g_boxTexts.clear();
        g_boxAnswer = IDNO;
        ASSERT_TRUE(app->Start());
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it has to go before the fixture does.
        VsSetFileDialogHook(nullptr);
        // Destroyed while AnswerBox is still installed, so a box raised by closing the remaining
        // documents cannot wait for a user.
        app.reset();
        // A static flag that would make the saves of later tests fail.
        CFixtureDoc::failWrites = false;
        VsSetMessageBoxHandler(m_savedBox);
    }
    // The file dialog answers with path (empty: Cancel) and records that it was asked.
    void AnswerFileDialog(const CString& path)
    {
        // path is captured by value, since the hook runs long after this function has returned.
        VsSetFileDialogHook([this, path](const VsFileDialogRequest& request, VsFileDialogAnswer& answer) {
            // Counted before the Cancel check, so a cancelled dialog counts as well.
            ++dialogs;
            lastRequest = request;
            if (path.IsEmpty())
                return false;
            answer.paths = {path};
            return true;
        });
    }
    CFixtureDoc* ActiveDoc() const
    {
        // The cast is unchecked and relies on the application having one document class.
        return static_cast<CFixtureDoc*>(app->Main()->GetActiveFrame()->GetActiveDocument());
    }
    CFixtureDoc* NewDoc(const std::string& text)
    {
        app->OnFileNew();
        CFixtureDoc* doc = ActiveDoc();
        doc->text = text;
        // Setting text directly does not mark the document, so the flag is set here; without it,
        // closing would not ask.
        doc->SetModifiedFlag();
        return doc;
    }

    std::unique_ptr<CFixtureApp> app = std::make_unique<CFixtureApp>();
    ScratchFolder folder;
    int dialogs = 0;
    VsFileDialogRequest lastRequest;

private:
    VsMessageBoxHandler m_savedBox = nullptr;
};

TEST_F(FrameDocuments, TemplateStringHasSevenFields)
{
    // Line feeds separate the fields. The two in a row after the first field make the second one
    // empty, and it must still be reported as present.
    VsRegisterString(128, u"Vistrel ZEN\n\nInterf\nProject Files (*.pnv)\n.pnv\nPentavo.Document\nPentavo Project");
    CMultiDocTemplate docTemplate(128, RUNTIME_CLASS(CFixtureDoc), RUNTIME_CLASS(CFixtureChild),
                                  RUNTIME_CLASS(CFixtureView));
    const CString expected[] = {u"Vistrel ZEN", u"", u"Interf", u"Project Files (*.pnv)", u".pnv",
                                u"Pentavo.Document", u"Pentavo Project"};
    for (int i = 0; i < 7; ++i) {
        CString field;
        EXPECT_TRUE(docTemplate.GetDocString(field, static_cast<CDocTemplate::DocStringIndex>(i)));
        EXPECT_EQ(field, expected[i]) << i;
    }
    // The main window's title is the first field of its own resource string.
    CString title;
    app->Main()->GetWindowText(title);
    EXPECT_EQ(title, u"Fixture App");
}

TEST_F(FrameDocuments, NewSaveOpenRoundTrip)
{
    CFixtureDoc* doc = NewDoc("first words");
    // The third field of the template string, "Sketch", with the number of the new document.
    EXPECT_EQ(doc->GetTitle(), u"Sketch1");
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    // Save of a new document asks for a name, with the template's filter.
    const CString path = folder.ChildC("one.skt");
    AnswerFileDialog(path);
    // SendMessage returns only after the command has been handled, so the results can be checked
    // on the next line.
    app->Main()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(lastRequest.filters.size(), 2u);
    EXPECT_EQ(lastRequest.filters[0].second, u"*.skt");
    // The suggested name joins the document's title and the template's extension.
    EXPECT_EQ(lastRequest.fileName, u"Sketch1.skt");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), u"one.skt");
    EXPECT_FALSE(doc->IsModified());
    CString title;
    app->Main()->GetWindowText(title);
    EXPECT_EQ(title, u"Fixture App - one.skt");

    // A second save goes to the same file without a question.
    doc->text = "second words";
    doc->SetModifiedFlag();
    app->Main()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_EQ(dialogs, 1);

    // Opening a file that is open already activates its window.
    EXPECT_EQ(app->OpenDocumentFile(path.GetString()), doc);
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);

    // The document was just saved, so nothing is asked; the empty box log checked below confirms
    // it.
    app->CloseAllDocuments(FALSE);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    auto* opened = static_cast<CFixtureDoc*>(app->OpenDocumentFile(path.GetString()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->text, "second words");
    EXPECT_FALSE(opened->IsModified());
    EXPECT_TRUE(g_boxTexts.empty());
    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(FrameDocuments, ClosingAModifiedDocumentAsksAndHonoursTheAnswer)
{
    NewDoc("unsaved");
    // Fetched once and used for three closes. That works because the first two leave the window
    // open.
    CFrameWnd* frame = app->Main()->GetActiveFrame();

    g_boxAnswer = IDCANCEL;
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(g_boxTexts.size(), 1u);
    EXPECT_EQ(g_boxTexts[0], u"Save changes to Sketch1?");
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);

    // Yes with a cancelled name dialog keeps the window too.
    g_boxAnswer = IDYES;
    // An empty path makes the dialog hook answer Cancel.
    AnswerFileDialog(CString());
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);

    // Yes saves, then closes.
    const CString path = folder.ChildC("kept.skt");
    AnswerFileDialog(path);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(path.ToUtf8()));

    // No closes without saving.
    NewDoc("thrown away");
    g_boxAnswer = IDNO;
    // Earlier closes have left entries in the log, so only the increase is compared.
    const int boxes = static_cast<int>(g_boxTexts.size());
    app->Main()->GetActiveFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(static_cast<int>(g_boxTexts.size()), boxes + 1);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(FrameDocuments, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    const CString path = folder.ChildC("old.skt");
    CFixtureDoc* doc = NewDoc("good");
    AnswerFileDialog(path);
    ASSERT_TRUE(doc->DoFileSave());
    // Kept as raw file bytes in the archive's format, to compare with after the failed save.
    const std::string saved = folder.ReadFile("old.skt");
    ASSERT_FALSE(saved.empty());

    doc->text = "changed";
    doc->SetModifiedFlag();
    // Serialize now writes a first string and then throws a disk-full error, so the save breaks
    // off after some output.
    CFixtureDoc::failWrites = true;
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(folder.ReadFile("old.skt"), saved);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(g_boxTexts.size(), 1u);  // the user was told
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no half-written file stays behind
}

TEST_F(FrameDocuments, ReadOnlyOrVanishedFilesAreSavedUnderANewName)
{
    const CString path = folder.ChildC("locked.skt");
    CFixtureDoc* doc = NewDoc("x");
    AnswerFileDialog(path);
    ASSERT_TRUE(doc->DoFileSave());
    ASSERT_EQ(dialogs, 1);
    // The document still has its path, but no file is there any more. The next save therefore asks
    // for a name, which makes the second dialog.
    std::filesystem::remove(path.ToUtf8());
    doc->SetModifiedFlag();
    const CString other = folder.ChildC("other.skt");
    AnswerFileDialog(other);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(doc->GetPathName(), other);
}

TEST_F(FrameDocuments, RecentFilesKeepFourPersistAndDropAMissingFile)
{
    app->LoadStdProfileSettings(4);
    // Five saves into a list of four: the newest comes first, so it holds f5, f4, f3 and f2, and
    // f1 has dropped out.
    for (int i = 1; i <= 5; ++i) {
        CFixtureDoc* doc = NewDoc("file " + std::to_string(i));
        AnswerFileDialog(folder.ChildC("f" + std::to_string(i) + ".skt"));
        ASSERT_TRUE(doc->DoFileSave());
    }
    CRecentFileList& list = *app->m_pRecentFileList;
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list[0], folder.ChildC("f5.skt"));
    EXPECT_EQ(list[3], folder.ChildC("f2.skt"));
    app->SaveStdProfileSettings();
    // The profile keys count from 1, so File1 is list[0].
    EXPECT_EQ(app->GetProfileString(u"Recent File List", u"File1"), folder.ChildC("f5.skt"));

    // A second application on the same profile reads the same list.
    const CString profilePath = app->profile.GetPath();
    app->CloseAllDocuments(FALSE);
    // Reads the same file through a separate object. It is local to this test, which is why the
    // application gets its own profile back at the end.
    CProfile sameProfile(profilePath);
    app->SetProfile(&sameProfile);
    app->LoadStdProfileSettings(4);
    ASSERT_EQ(app->m_pRecentFileList->GetCount(), 4);
    EXPECT_EQ((*app->m_pRecentFileList)[1], folder.ChildC("f4.skt"));

    // The menu shows the entries in place of the placeholder.
    CMenu* file = CMenu::FromHandle(app->Main()->m_hMenuDefault)->GetSubMenu(0);
    // The entries are filled in when the popup is about to open, so the test sends that message
    // itself.
    app->Main()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    CString text;
    // The second entry has the id of the first plus one, and the menu numbers it 2.
    file->GetMenuString(ID_FILE_MRU_FILE1 + 1, text, MF_BYCOMMAND);
    EXPECT_EQ(text, u"&2 f4.skt");
    // The placeholder was registered grayed; a real entry must be enabled.
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // Opening a recent file that is gone tells the user and drops it from the list.
    std::filesystem::remove(folder.Child("f4.skt"));
    app->Main()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
    EXPECT_FALSE(g_boxTexts.empty());
    // Without f4 the list is f5, f3 and f2, so f3 moves up to index 1.
    EXPECT_EQ(app->m_pRecentFileList->GetCount(), 3);
    EXPECT_EQ((*app->m_pRecentFileList)[1], folder.ChildC("f3.skt"));
    // An entry that still exists opens.
    app->Main()->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1, 0);
    ASSERT_NE(ActiveDoc(), nullptr);
    EXPECT_EQ(ActiveDoc()->text, "file 5");
    app->CloseAllDocuments(FALSE);
    // sameProfile is destroyed when this test returns, before TearDown destroys the application,
    // so the application must not keep pointing at it.
    app->SetProfile(&app->profile);
}

TEST_F(FrameDocuments, UpdateAllViewsPassesTheHintToTheOtherViews)
{
    CFixtureDoc* doc = NewDoc("");
    POSITION pos = doc->GetFirstViewPosition();
    auto* view = static_cast<CFixtureView*>(doc->GetNextView(pos));
    ASSERT_NE(view, nullptr);
    // GetNextView has moved past the only view, so the position is null.
    EXPECT_EQ(pos, nullptr);
    // Creating the document may already have updated the view, so the checks count from here.
    const int before = view->updates;
    doc->UpdateAllViews(nullptr, 100);
    EXPECT_EQ(view->updates, before + 1);
    EXPECT_EQ(view->lastHint, 100);
    doc->UpdateAllViews(view, 7);  // the sender is left out
    EXPECT_EQ(view->updates, before + 1);
}

TEST_F(FrameDocuments, ClosingTheMainWindowAsksForEveryModifiedDocument)
{
    NewDoc("one");
    NewDoc("two");
    g_boxAnswer = IDCANCEL;
    app->Main()->SendMessage(WM_CLOSE);
    // Cancel at the first document stops the closing, so the second is not asked about and both
    // stay open.
    EXPECT_EQ(g_boxTexts.size(), 1u);
    ASSERT_NE(app->m_pMainWnd, nullptr);
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
    g_boxAnswer = IDNO;
    app->Main()->SendMessage(WM_CLOSE);
    // The one box from before and one for each of the two documents.
    EXPECT_EQ(g_boxTexts.size(), 3u);
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
}

TEST_F(FrameDocuments, ShellCommandFileNewMakesADocument)
{
    CCommandLineInfo info;
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(app->ProcessShellCommand(info));
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    info.m_strFileName = folder.ChildC("missing.skt");
    // A missing file makes the command fail without adding a document.
    EXPECT_FALSE(app->ProcessShellCommand(info));
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
}

}  // namespace frame_document_test
