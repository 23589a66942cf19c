// The tutorial's dialogs over their shipped layouts on a frame clock: the
// instruction line going at the next frame outside the tutorial, a message
// without a voice fading out within half a second, the blocking notice
// taking every click until OK, the tutorial's own showing of the notice with
// the layout's question, and Cancel leaving for campaign mission 1.

#include "HudLayoutFixture.h"
#include "gui/hud/QorTutorialInstruction.h"
#include "gui/hud/QorTutorialMessage.h"
#include "gui/hud/QorTutorialNotice.h"
#include "gui/hud/QorTutorialOverlay.h"

#include "game/commands/interface/InterfaceHooks.h"
#include "game/missions/TutorialHooks.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/hud/QorCameraUnderHeliIcon.h"
#include "ui/UIEvents.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticText.h"

#include <string>

namespace guitest
{
namespace
{

class QorTutorialDialogsTest : public HudLayoutTest
{
protected:
    // The instruction, the message and the overlay are shared instances that outlive a test.
    // Whatever is still attached is taken off and the first two are cleared, so that the next test
    // does not start with leftovers. The casts give the braced list one common element type.
    void TearDown() override
    {
        for (UIElement* dialog : {static_cast<UIElement*>(&CQorTutorialInstruction::Get()),
                                  static_cast<UIElement*>(&CQorTutorialMessage::Get()),
                                  static_cast<UIElement*>(&CQorTutorialOverlay::Get())})
            if (QORInterface::IsAttached(dialog))
                dialog->Detach();
        CQorTutorialInstruction::Get().Clear();
        CQorTutorialMessage::Get().Clear();
        HudLayoutTest::TearDown();
    }
};

TEST_F(QorTutorialDialogsTest, TheInstructionGoesAtTheNextFrameOnlyOutsideTheTutorial)
{
    CQorTutorialInstruction& instruction = CQorTutorialInstruction::Get();
    struct Case
    {
        int32_t mission;
        bool cutscene;
        bool staysAfterAFrame;
    };
    // Mission 3 without a cutscene is the one case where the line goes. Mission 20 counts as the
    // tutorial and keeps it, and a cutscene keeps it even in mission 3.
    for (const Case c : {Case{3, false, false}, Case{20, false, true}, Case{3, true, true}})
    {
        mMission->SetMissionNumber(c.mission);
        mMission->SetCutsceneMode(c.cutscene);
        instruction.ShowInstruction(BLWString(u"ID_TUTORIAL_TEST"), 202.0f, -1.0f);
        ASSERT_TRUE(instruction.IsAttached()) << ConsoleText();
        EXPECT_TRUE(instruction.IsPending());
        ASSERT_NE(instruction.GetText(), nullptr);
        // The box fits itself to its text with 20 units added to the height, so it must be
        // measured after the text is set.
        EXPECT_FLOAT_EQ(instruction.GetHeight(), instruction.GetText()->GetTextHeight() + 20.0f);
        // Position and offset are added up because the test cares where the line ends up, not
        // which of the two carries the 202.
        EXPECT_FLOAT_EQ(instruction.GetOwnState().GetX() + instruction.GetOwnState().GetOffsetX(), 202.0f);
        // Total time and step are equal, so exactly one frame passes.
        Run(instruction, 0.05f, 0.05f);
        EXPECT_EQ(instruction.IsAttached(), c.staysAfterAFrame) << c.mission << c.cutscene;
        EXPECT_EQ(instruction.IsPending(), c.staysAfterAFrame) << c.mission << c.cutscene;
        // Needed for the two cases that stay, so the next one starts detached. In the first case
        // the line has already gone, and hiding it again leaves it so.
        instruction.HideInstruction();
        EXPECT_FALSE(instruction.IsAttached());
    }
}

TEST_F(QorTutorialDialogsTest, AMessageWithoutVoiceIsCentredAndGoneWithinHalfASecond)
{
    CQorTutorialMessage& message = CQorTutorialMessage::Get();
    // The empty second text means no voice, and the height of -1 asks for the box to be centred.
    message.ShowMessage(BLWString(u"ID_TUTORIAL_TEST"), BLWString(), -1.0f);
    ASSERT_TRUE(message.IsAttached()) << ConsoleText();
    ASSERT_NE(message.GetBox(), nullptr);
    const UIRenderState& box = message.GetBox()->GetOwnState();
    EXPECT_FLOAT_EQ(box.GetOffsetX(), (UIRenderState::kVirtualWidth - box.GetWidth()) / 2.0f);
    EXPECT_FLOAT_EQ(box.GetOffsetY(), (UIRenderState::kVirtualHeight - box.GetHeight()) / 2.0f);
    EXPECT_FLOAT_EQ(message.GetFade(), 1.0f);

    Run(message, 0.4f, 0.05f);
    EXPECT_TRUE(message.IsAttached());
    // The fade runs from 1 to 0 over half a second: after 0.4 s it is 1 - 0.4 / 0.5 = 0.2. The
    // tolerance allows for rounding over the eight frames of 0.05 s.
    EXPECT_NEAR(message.GetFade(), 0.2f, 1e-3f);
    // The last 0.1 s brings the fade to its end, and the message detaches itself without a call to
    // close it.
    Run(message, 0.1f, 0.05f);
    EXPECT_FALSE(message.IsAttached());

    // at a given height
    message.ShowMessage(BLWString(u"ID_TUTORIAL_TEST"), BLWString(), 40.0f);
    ASSERT_NE(message.GetBox(), nullptr);
    // A height of zero or more, here 40, replaces the vertical centring.
    EXPECT_FLOAT_EQ(message.GetBox()->GetOwnState().GetOffsetY(), 40.0f);
}

TEST_F(QorTutorialDialogsTest, ABlockingNoticeTakesEveryClickUntilOk)
{
    CQorTutorialNotice notice;
    // as the HUD makes it: shown while it is made, then taken off
    notice.ShowInstantly();
    notice.Detach();
    UIRenderState screen;

    // The non-blocking notice comes first as the counterpart: the same point misses it, so the hit
    // further down is due to blocking and not to the size of the box.
    notice.ShowNotice(BLWString(u"ID_TUTORIAL_TEST"), false);
    ASSERT_NE(notice.GetOkButton(), nullptr) << ConsoleText();
    UIElement* hit = nullptr;
    // a point of the screen outside the notice's own box
    EXPECT_FALSE(notice.HitTest(5.0f, 5.0f, screen, &hit));

    notice.ShowNotice(BLWString(u"ID_TUTORIAL_TEST"), true);
    hit = nullptr;
    EXPECT_TRUE(notice.HitTest(5.0f, 5.0f, screen, &hit));
    // The notice itself is reported as the element hit, so a click outside its box reaches nothing
    // beneath it.
    EXPECT_EQ(hit, &notice);
    EXPECT_TRUE(notice.HitTest(1000.0f, 700.0f, screen, &hit));
    EXPECT_FALSE(notice.IsAnswered());

    EXPECT_TRUE(notice.OnEvent(UIReleaseEvent(notice.GetOkButton(), 0)));
    EXPECT_TRUE(notice.IsAnswered());
    EXPECT_TRUE(notice.GetResult());
    // Answering detaches the notice but leaves its blocking flag set. Hit testing therefore has to
    // look at the attachment as well, or a closed notice would go on taking clicks.
    EXPECT_TRUE(notice.IsBlocking());
    EXPECT_FALSE(notice.IsAttached());
    // detached, it claims nothing
    EXPECT_FALSE(notice.HitTest(5.0f, 5.0f, screen, &hit));

    // ResetAnswer makes the notice unanswered again; the blocking flag and the result are cleared
    // by Reset.
    notice.ResetAnswer();
    EXPECT_FALSE(notice.IsAnswered());
    notice.Reset();
    EXPECT_FALSE(notice.IsBlocking());
    EXPECT_FALSE(notice.GetResult());
}

// The tutorial shows the notice as it stands after the intro: the text is
// the layout's own question, never an empty box.
TEST_F(QorTutorialDialogsTest, TheTutorialsNoticeAsksTheLayoutsQuestion)
{
    // This test uses the string list that already exists, so at the end it empties the list
    // instead of destroying it.
    StringsMetaList* strings = StringsMetaList::GetInstance();
    ASSERT_TRUE(strings->AddFile(BLString("base:lang/any/strings.xml")));
    CQorTutorialNotice notice;
    notice.ShowInstantly();
    notice.Detach();
    CQorTutorialNotice::InstallHooks();
    // The hook passes no text, so whatever the notice shows has to come from its layout.
    GetTutorialHooks().showTutorialNotice();
    EXPECT_TRUE(notice.IsAttached());
    UIBase* found = notice.FindById(BLString("textMessage"));
    auto* text = found != nullptr ? dynamic_cast<UIStaticText*>(found) : nullptr;
    ASSERT_NE(text, nullptr) << ConsoleText();
    // The narrow text is copied into a std::string because the converted object is a temporary
    // that is gone after the statement.
    const auto narrow = [](const BLWString& wide) { return std::string(wide.ToNarrow().GetText()); };
    EXPECT_EQ(narrow(text->GetTextId()), "ID_TUTORIAL_NOTICE");
    EXPECT_EQ(narrow(text->GetText()), narrow(strings->Lookup(BLWString(u"ID_TUTORIAL_NOTICE"))));
    // Guards the comparison above: if the strings lacked this id and the lookup handed the id
    // back, both sides would match without any question being shown.
    EXPECT_NE(narrow(text->GetText()), "ID_TUTORIAL_NOTICE") << "the strings hold the question";
    notice.Detach();
    // The notice is a local object, so its hooks must be removed before it goes out of scope.
    CQorTutorialNotice::RemoveHooks();
    strings->Clear();
}

TEST_F(QorTutorialDialogsTest, TheScriptsReachTheDialogsAndCancelLeavesForTheCampaign)
{
    CQorTutorialNotice notice;
    notice.ShowInstantly();
    notice.Detach();
    CQorTutorialNotice::InstallHooks();
    CQorTutorialOverlay::InstallHooks();
    CQorTutorialMessage::InstallHooks();
    InterfaceHooks& hooks = GetInterfaceHooks();

    hooks.openNotice("ID_TUTORIAL_TEST", 1);
    EXPECT_TRUE(hooks.isNoticeAttached());
    // No answer yet reads as false, the same value as Cancel. Telling the two apart takes
    // IsAnswered, as the end of this test does.
    EXPECT_FALSE(hooks.noticeAnswer());
    notice.OnEvent(UIReleaseEvent(notice.GetOkButton(), 0));
    EXPECT_TRUE(hooks.noticeAnswer());
    EXPECT_FALSE(hooks.isNoticeAttached());

    hooks.setOverlayBackdrop(true);
    CQorTutorialOverlay& overlay = CQorTutorialOverlay::Get();
    ASSERT_NE(overlay.GetPicture(), nullptr) << ConsoleText();
    EXPECT_FALSE(overlay.GetPicture()->IsSleeping());
    hooks.setOverlayBackdrop(false);
    // Switching the backdrop off puts the picture to sleep but leaves the overlay attached.
    EXPECT_TRUE(overlay.IsAttached());
    EXPECT_TRUE(overlay.GetPicture()->IsSleeping());

    hooks.showTutorialMessage("ID_TUTORIAL_TEST", "", -1.0f);
    EXPECT_TRUE(hooks.isTutorialMessageShown());
    hooks.closeTutorialMessage();
    EXPECT_FALSE(hooks.isTutorialMessageShown());

    // Opened again after an OK: the earlier answer must not carry over, since Cancel has to give
    // an answered notice with a false result.
    hooks.openNotice("ID_TUTORIAL_TEST", 1);
    EXPECT_TRUE(notice.OnEvent(UIReleaseEvent(notice.GetCancelButton(), 0)));
    EXPECT_TRUE(notice.IsAnswered());
    EXPECT_FALSE(notice.GetResult());
    EXPECT_FALSE(notice.IsAttached());

    // All three sets of hooks are removed here, because TearDown clears dialogs but no hooks, and
    // the notice they reach ends with this test.
    CQorTutorialMessage::RemoveHooks();
    CQorTutorialOverlay::RemoveHooks();
    CQorTutorialNotice::RemoveHooks();
    EXPECT_FALSE(CQorTutorialNotice::HooksInstalled());
}

} // namespace
} // namespace guitest
