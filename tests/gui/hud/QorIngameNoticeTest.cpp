// The in-game notice over the shipped layout: the two boxes for one centre,
// the big font, a modal notice taking every click, and OK resuming the game.

#include "gui/hud/QorIngameNotice.h"
#include "../GuiTestFixture.h"

#include "game/controller/Game.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "support/VxTest.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <filesystem>
#include <memory>
#include <string>

namespace guitest
{
namespace
{

// Runs CQorIngameNotice on the shipped Notice.xml, copied into a temporary data directory with a
// real game object behind it. SetUp points the global exec directory at that copy before the base
// device is created, and TearDown undoes the steps in reverse order. The tests then call the
// notice directly: they show it, read which elements sleep and where the boxes lie, and hand it
// hit tests and button events.
class QorIngameNoticeTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        BLFileSystem::Create();
        mLocal = std::make_unique<FSDeviceLocal>();
        // The exec directory is a global that outlives the test, so its old value is kept here and
        // put back in TearDown.
        mExecDir = fs_execdir.GetWideText();
        namespace fs = std::filesystem;
        fs::create_directories(mDir.Path() / "bin");
        fs::create_directories(mDir.Path() / "data/gui/Notice");
        fs::copy_file(vxtest::SourceDir() / "data/data/gui/Notice/Notice.xml",
                      mDir.Path() / "data/gui/Notice/Notice.xml");
        fs_execdir.SetWideText(FSDevice::FromOsPath((mDir.Path() / "bin").string() + "/"));
        mBase = std::make_unique<FSDeviceBase>();
        mGame = QOR::Game::Create();
        mGame->SetGameType(0);
        mNotice = std::make_unique<CQorIngameNotice>();
    }
    void TearDown() override
    {
        // Close detaches the notice, so it is out of the UI before the object is destroyed.
        mNotice->Close();
        mNotice.reset();
        QOR::Game::Destroy();
        mBase.reset();
        fs_execdir.SetWideText(mExecDir);
        mLocal.reset();
        BLFileSystem::Destroy();
        GuiTest::TearDown();
    }
    // The box's middle on the screen (its origin and offset).
    static float MiddleY(const UIElement* box)
    {
        const UIRenderState& state = box->GetOwnState();
        return state.GetY() + state.GetOffsetY() + box->GetHeight() * 0.5f;
    }
    static float MiddleX(const UIElement* box)
    {
        const UIRenderState& state = box->GetOwnState();
        return state.GetX() + state.GetOffsetX() + box->GetWidth() * 0.5f;
    }

    vxtest::TempDir mDir;
    std::unique_ptr<FSDeviceLocal> mLocal;
    std::unique_ptr<FSDeviceBase> mBase;
    BLWString mExecDir;
    // Not owned: Game::Destroy in TearDown ends the object, and the pointer must not be used after
    // that.
    QOR::Game* mGame = nullptr;
    std::unique_ptr<CQorIngameNotice> mNotice;
};

TEST_F(QorIngameNoticeTest, TheBoxWithoutButtonsSitsThirtyHigher)
{
    mNotice->ShowNotice(BLWString(u"ID_WAIT"), false, false, false, false);
    ASSERT_TRUE(mNotice->IsAttached()) << ConsoleText();
    UIElement* withButtons = mNotice->GetBoxButtons();
    ASSERT_NE(withButtons, nullptr);
    EXPECT_FALSE(withButtons->IsSleeping());
    EXPECT_TRUE(mNotice->GetBoxNoButtons()->IsSleeping());
    EXPECT_TRUE(mNotice->GetCancel()->IsSleeping()) << "one button unless asked";
    EXPECT_TRUE(mNotice->GetOverall()->IsSleeping());
    // 512, 384 is the centre in force before any SetCentre call.
    EXPECT_FLOAT_EQ(MiddleX(withButtons), 512.0f);
    EXPECT_FLOAT_EQ(MiddleY(withButtons), 384.0f);
    EXPECT_EQ(mNotice->GetButtonsText()->GetTextId().ToNarrow(), BLString("ID_WAIT"));

    // a second notice replaces the first at once
    mNotice->ShowNotice(BLWString(u"ID_WAIT"), false, true, true, true);
    UIElement* plain = mNotice->GetBoxNoButtons();
    EXPECT_FALSE(plain->IsSleeping());
    EXPECT_TRUE(mNotice->GetBoxButtons()->IsSleeping());
    EXPECT_FALSE(mNotice->GetOverall()->IsSleeping());
    EXPECT_FLOAT_EQ(MiddleX(plain), 512.0f);
    // Both boxes share one centre, and only the box without buttons is lifted from it by kRaise.
    EXPECT_FLOAT_EQ(MiddleY(plain), 384.0f - CQorIngameNotice::kRaise);
    EXPECT_EQ(mNotice->GetNoButtonsText()->GetFont().ToNarrow(), BLString(CQorIngameNotice::kBigFont));
    EXPECT_FLOAT_EQ(mNotice->GetNoButtonsText()->GetTextHeightFactor(), CQorIngameNotice::kBigScale);

    // a new centre moves the shown box
    mNotice->SetCentre(300.0f, 200.0f);
    EXPECT_FLOAT_EQ(MiddleX(plain), 300.0f);
    // The raise is taken from the new centre, so moving the notice neither loses it nor adds it
    // twice.
    EXPECT_FLOAT_EQ(MiddleY(plain), 200.0f - CQorIngameNotice::kRaise);
}

TEST_F(QorIngameNoticeTest, AModalNoticeTakesEveryClick)
{
    UIRenderState screen;
    UIElement* hit = nullptr;
    mNotice->ShowNotice(BLWString(u"ID_WAIT"), false, true, false, false);
    EXPECT_TRUE(mNotice->GetModalBackground()->IsSleeping());
    // Without the modal flag a click near the corner may miss or land on another element, but the
    // notice itself must not take it.
    EXPECT_FALSE(mNotice->HitTest(5.0f, 5.0f, screen, &hit) && hit == mNotice.get());
    mNotice->ShowNotice(BLWString(u"ID_WAIT"), true, true, false, false);
    EXPECT_TRUE(mNotice->IsModal());
    EXPECT_FALSE(mNotice->GetModalBackground()->IsSleeping());
    for (const auto& [x, y] : {std::pair{5.0f, 5.0f}, std::pair{1000.0f, 700.0f}, std::pair{512.0f, 384.0f}})
    {
        // Cleared for each point, or the element found at the previous point would satisfy the
        // null check below.
        hit = nullptr;
        EXPECT_TRUE(mNotice->HitTest(x, y, screen, &hit)) << x << ", " << y;
        EXPECT_NE(hit, nullptr);
    }
    mNotice->Close();
    EXPECT_FALSE(mNotice->IsModal());
    EXPECT_FALSE(mNotice->IsAttached());
}

TEST_F(QorIngameNoticeTest, OkResumesTheGameAndCancelLeavesItPaused)
{
    // The game is paused before the question, so IsPaused afterwards tells what each answer did to
    // it.
    mGame->Pause(false, false);
    mNotice->ShowQuestion(BLWString(u"ID_QUIT"), true);
    EXPECT_FALSE(mNotice->GetCancel()->IsSleeping());
    EXPECT_TRUE(mNotice->GetOk()->IsLockExempt());
    // The release event goes straight to the notice with the button as its sender; no mouse input
    // is simulated.
    mNotice->OnEvent(UIReleaseEvent(mNotice->GetCancel(), 0));
    EXPECT_TRUE(mNotice->WasAnswered());
    // Cancel counts as an answer too, so a caller needs WasAnsweredOk to tell the two buttons
    // apart.
    EXPECT_FALSE(mNotice->WasAnsweredOk());
    EXPECT_FALSE(mNotice->IsAttached());
    EXPECT_TRUE(mGame->IsPaused());

    mNotice->ShowQuestion(BLWString(u"ID_QUIT"), true);
    // Asking again on the same object must clear the earlier answer, or the old Cancel would be
    // taken for a reply to the new question.
    EXPECT_FALSE(mNotice->WasAnswered());
    mNotice->OnEvent(UIReleaseEvent(mNotice->GetOk(), 0));
    EXPECT_TRUE(mNotice->WasAnsweredOk());
    EXPECT_FALSE(mGame->IsPaused());
}

} // namespace
} // namespace guitest
