// CVistrelView: the first refresh after a project opens. Packages saved in
// the compact form are built again, their linked clones take the pictures,
// the project is saved again only where it may be, and the production notes
// come last, over an enabled main window.

#include "ViewFixture.h"

#include "document/ObjectLinks.h"
#include "document/PackageBlock.h"
#include "document/ProdNotes.h"
#include "common/ScratchFolder.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace vistrel_view_rebuild_test {

using viewtest::ViewFixture;

// Checks the rebuild that one timer message starts, using a bitmap object whose small picture
// stands in for the full size until it is built. CompactPackage makes such an object through
// Compacted and attaches a serialized inner document, while Compacted alone gives clones that
// carry no package data. FirstRefresh then drives the view, and the tests read picture widths,
// clone links and file sizes to see what was rebuilt and saved. Path, objects and dialog hook must
// be in place before FirstRefresh, because the work is done when it returns.
class RebuildTest : public ViewFixture {
protected:
    // A 100 x 80 package of two shapes, left as "Compact Package" leaves it.
    CDrawObject* CompactPackage(int cloneNumber)
    {
        CVistrelDoc inner;
        inner.CanvasSize = CSize(100, 80);
        inner.Objects.push_back(doctest::Shape(10, 10, 40, 30, RGB(255, 0, 0)));
        inner.Objects.push_back(doctest::Shape(50, 40, 40, 30, RGB(0, 0, 255)));
        CMemFile file;
        {
            // The inner block ends the archive's life, which flushes its buffered bytes into the
            // memory file; without it the data and length read below could be cut short.
            CArchive ar(&file, CArchive::store);
            WritePackageBlock(ar, inner);
        }
        CDrawObject* package = Compacted(cloneNumber, 0);
        package->SetPackageData(file.GetBufferPtr(), int(file.GetLength()));
        return package;
    }
    // A bitmap object of 100 x 80 whose picture is a fifth of its size.
    CDrawObject* Compacted(int cloneNumber, int cloneOf)
    {
        // 20 × 16 is 100 × 80 divided by five, so a picture width of 20 afterwards means untouched
        // and 100 means rebuilt.
        std::vector<BYTE> rgb(size_t(20) * 16 * 3, 90);
        CDrawObject* object = Add(std::make_unique<CDrawObject>());
        object->SetFromRGBPixels(rgb.data(), 20, 16);
        object->MoveTo(0, 0);
        object->Box.Set(0, 0, 100, 80, 0);
        object->SetSize(100, 80);
        object->RenderedImage.Create(20, 16);
        CloneNumber(*object) = cloneNumber;
        CloneOfNumber(*object) = cloneOf;
        return object;
    }
    // SendMessage returns only after the handler has run, so no real timer has to elapse.
    void FirstRefresh() { view->SendMessage(WM_TIMER, CVistrelView::TIMER_FIRST_REFRESH); }
    // A file that can't be measured gives 0 instead of throwing.
    std::uintmax_t SizeOf(const CString& path) const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(path.ToUtf8(), error);
        return error ? 0 : size;
    }
    ScratchFolder folder;
};

TEST_F(RebuildTest, PackagesAndTheirClonesAreBuiltAgainAndTheProjectSavedOnce)
{
    CDrawObject* package = CompactPackage(7);
    CDrawObject* mirrored = Compacted(0, 7);
    MirroredHorizontally(*mirrored) = 1;
    // Number 9 is a clone of 9, its own source, while the orphan names 42, which no object here
    // carries.
    CDrawObject* ownSource = Compacted(9, 9);
    CDrawObject* orphan = Compacted(0, 42);
    folder.WriteFile("drawing.pnv", "old");
    doc->SetPathName(folder.ChildC("drawing.pnv"), FALSE);

    bool ownerEnabledForNotes = false;
    int notesShown = 0;
    doc->ShowNotesOnLoad = 1;
    // Each dialog is ended at once so that no modal loop waits for a user, and the main window's
    // state is sampled while the dialog is up.
    const VsDialogHook saved = VsSetDialogHook([&](CDialog& dialog) {
        if (dynamic_cast<CProdNotes*>(&dialog)) ++notesShown;
        ownerEnabledForNotes = frame->IsWindowEnabled() != 0;
        dialog.EndDialog(IDCANCEL);
    });
    FirstRefresh();
    // The hook captures locals by reference, so it must not stay installed after this test
    // returns.
    VsSetDialogHook(saved);

    EXPECT_EQ(package->RenderedImage.GetWidth(), 100);
    EXPECT_EQ(package->RenderedImage.GetHeight(), 80);
    ASSERT_EQ(mirrored->Bitmap.GetWidth(), package->Bitmap.GetWidth());
    EXPECT_EQ(mirrored->RenderedImage.GetWidth(), 100);
    // Mirrored: the clone's first pixel of a row is the source's last.
    const int w = package->Bitmap.GetWidth();
    // Pixels take 4 bytes, so with a width of 100 the source's last pixel in the row starts at
    // byte 396.
    EXPECT_EQ(0, std::memcmp(mirrored->Bitmap.GetBits(), package->Bitmap.GetBits() + size_t(w - 1) * 4, 4));
    EXPECT_EQ(CloneOfNumber(*ownSource), 0) << "a clone of itself loses its link";
    EXPECT_EQ(CloneOfNumber(*orphan), 0) << "a clone without a source loses its link";
    EXPECT_EQ(CloneOfNumber(*mirrored), 7);

    EXPECT_GT(SizeOf(folder.ChildC("drawing.pnv")), 3u) << "saved again without its compact packages";
    EXPECT_EQ(notesShown, 1);
    EXPECT_TRUE(ownerEnabledForNotes);
    EXPECT_TRUE(frame->IsWindowEnabled());
}

TEST_F(RebuildTest, OnlyAWritableProjectIsRewrittenAndADamagedPackageStopsTheRebuild)
{
    struct Case {
        const char* name;
        bool readOnly;
        bool damaged;
        bool rewritten;
    } cases[] = {
        {"open.pnv", false, false, true},
        {"locked.pnv", true, false, false},
        {"picture.png", false, false, false},
        {"broken.pnv", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->Objects.clear();
        doc->UpdateAllViews(nullptr);
        doctest::Messages().clear();
        CDrawObject* package = CompactPackage(0);
        CDrawObject* later = CompactPackage(0);
        if (c.damaged) {
            // A copy of the first half, so SetPackageData doesn't read from the buffer it
            // replaces.
            const std::vector<BYTE> half(package->PackageData.get(),
                                         package->PackageData.get() + package->PackageDataSize / 2);
            package->SetPackageData(half.data(), int(half.size()));
        }
        folder.WriteFile(c.name, "old");
        const CString path = folder.ChildC(c.name);
        if (c.readOnly) chmod(path.ToUtf8().c_str(), 0444);
        doc->SetPathName(path, FALSE);
        FirstRefresh();
        // The file starts as the 3 bytes of "old"; a size still at 3 counts as not rewritten.
        EXPECT_EQ(SizeOf(path) != 3, c.rewritten);
        if (c.damaged) {
            EXPECT_EQ(doctest::Messages(), std::vector<CString>{CString(u"Read Error")});
            EXPECT_EQ(later->RenderedImage.GetWidth(), 20) << "the rebuild stops at the damaged package";
        } else {
            // The read-only and the .png case get here too: their packages are rebuilt in memory
            // although the file stays as it was.
            EXPECT_EQ(later->RenderedImage.GetWidth(), 100);
        }
        EXPECT_TRUE(frame->IsWindowEnabled());
        chmod(path.ToUtf8().c_str(), 0644);
    }
}

}  // namespace vistrel_view_rebuild_test
