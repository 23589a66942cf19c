// The options menu on its shipped layout, opened by the GUI root as in the
// program and driven by clicks and slider moves: reading and repairing the
// pages, the stepped controls, when each setting is written, the restart
// question, leaving by back or Close, and the page switches.

#include "FrontEndFixture.h"

#include "audio/ASample.h"
#include "audio/AudioInit.h"
#include "audio/AudioSettings.h"
#include "game/controller/InputHooks.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/FSDeviceMod.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorOptionsMenu.h"
#include "gui/front/QorSettings.h"
#include "support/NarrowText.h"
#include "support/VxTest.h"
#include "ui/GuiFrame.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <memory>
#include <string>
#include <vector>

namespace guitest
{
namespace
{

// The application's settings that the menu finds by name (the application
// registers them in the program).
constexpr uint32_t kSaved = ConsoleVar::kFlagPersistent;
// These objects have static lifetime, so a value left by one test is still there for the next.
// SetUp writes all of them back before a test opens the menu.
ConsoleVar t_scrollspeed("k7_scrollspeed", 1, kSaved);
ConsoleVar t_tutorial("k7_tutorialenabled", true, kSaved);
ConsoleVar t_resolutionX("start_resolution_x", 0, kSaved);
ConsoleVar t_resolutionY("start_resolution_y", 0, kSaved);
ConsoleVar t_lighting("start_lightingdetail", 0, kSaved);
ConsoleVar t_upscale("start_upscale", 0, kSaved);
ConsoleVar t_shadows("start_shadowdetail", 0, kSaved);
ConsoleVar t_post("start_postdetail", 0, kSaved);
ConsoleVar t_effects("start_effectdetail", 0, kSaved);
ConsoleVar t_antialias("start_antialias", 0, kSaved);
ConsoleVar t_gamma("r_gamma", 1.0f, kSaved);

// The graphics settings that SetUp puts to 0, which here stands for nothing chosen yet. On
// opening, a resolution of 0 shows as automatic, the five detail levels become 3 and anti-aliasing
// becomes 2. Gamma is not in the list because it starts at 1.
ConsoleVar* const kStartSettings[] = {&t_resolutionX, &t_resolutionY, &t_lighting, &t_upscale,
                                      &t_shadows,     &t_post,        &t_effects,  &t_antialias};

using vxtest::Narrow;

class OptionsMenuTest : public FrontEndTest
{
protected:
    // Works in dependency order: the modification's file device exists before the audio starts,
    // and the settings, the application services and the notice are in place before
    // CreateMainMenu. The options menu can be looked up after that call.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        mMod = std::make_unique<FSDeviceMod>();
        ASSERT_TRUE(InitAudio());
        for (ConsoleVar* var : kStartSettings)
            var->SetInt(0);
        t_scrollspeed.SetFloat(1.0f);
        t_tutorial.SetBool(true);
        t_gamma.SetFloat(1.0f);
        ui_tooltips.SetBool(true);
        a_musicvolume.SetFloat(0.3f);
        // The three effects volumes start in the ratio the effects slider writes, 1 to 0.5 to 1,
        // which is the slider at its right end.
        a_3dvolume.SetFloat(1.0f);
        a_2dvolume.SetFloat(0.5f);
        a_voicevolume.SetFloat(1.0f);
        a_videovolume.SetFloat(1.0f);
        QorAppServices& app = GetQorAppServices();
        // The modes are copied when the menu asks for them, not here, so a test fills mModes
        // before it calls Open. The minimum height is kept for checking what the menu asked for.
        app.listVideoModes = [this](std::vector<kit::VideoMode>& out, int32_t minHeight)
        {
            mMinHeight = minHeight;
            out = mModes;
        };
        app.setDisplayGamma = [this](float gamma) { mGammas.push_back(gamma); };
        // Counting instead of quitting keeps the test process alive and lets a test tell no
        // request from one request or several.
        app.requestQuit = [this] { ++mQuits; };
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &mNotice);
        ASSERT_TRUE(QORInterface::CreateMainMenu());
        mOptions = dynamic_cast<CQorOptionsMenu*>(QORInterface::GetFrontDialog(QorFront::kOptionsMenu));
        ASSERT_NE(mOptions, nullptr);
    }
    // Undoes SetUp in reverse. The menus go first, while the notice and the services they use
    // still exist. The notice is a member of the fixture, so it must be detached and unregistered
    // before the fixture is destroyed, or the GUI would keep a dangling pointer.
    void TearDown() override
    {
        QORInterface::DestroyMainMenu();
        if (QORInterface::IsAttached(&mNotice))
            mNotice.Detach();
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
        // The installed lambdas capture this fixture, so they are replaced with default services
        // before it goes away.
        GetQorAppServices() = QorAppServices();
        DestroyAudio();
        mMod.reset();
        FrontEndTest::TearDown();
    }

    // Opens the menu and lets its slide-in end.
    void Open()
    {
        // The asserts in these helpers need a void function, because a failed one returns from it.
        // The console text is added to the message to show what the layout loader reported.
        mOptions->ShowInstantly();
        ASSERT_TRUE(QORInterface::IsAttached(mOptions)) << ConsoleText();
        Settle();
    }
    // Long enough for a page's slide to end as well as the menu's own. Checks of the current page
    // depend on this, since the page changes after the slide and not on the click.
    void Settle() { Run(*mOptions, 0.6f, 0.02f); }
    // Sends a left-button release through the UI manager, so the event takes the normal route to
    // the menu instead of calling a handler directly. An unknown id fails with its name.
    void Click(const char* id)
    {
        UIBase* element = mOptions->FindById(BLString(id));
        ASSERT_NE(element, nullptr) << id;
        UIManager::GetInstance()->SendEvent(UIReleaseEvent(element, kUIButtonLeft));
    }
    // Uses the second button of the page's pair; the slide test clicks the first one, so both are
    // exercised. The closing check makes a test stop trusting its page if the switch did not
    // happen.
    void ShowPage(int32_t page)
    {
        UIManager::GetInstance()->SendEvent(UIReleaseEvent(mOptions->GetPageButton(page, 1), kUIButtonLeft));
        Settle();
        ASSERT_EQ(mOptions->GetCurrentPage(), mOptions->GetPageBox(page));
    }
    UISlider* Slider(const char* id) { return dynamic_cast<UISlider*>(mOptions->FindById(BLString(id))); }
    std::string TextId(const char* id)
    {
        auto* text = dynamic_cast<UIStaticText*>(mOptions->FindById(BLString(id)));
        return text != nullptr ? Narrow(text->GetTextId()) : "<none>";
    }
    std::string Text(const char* id)
    {
        auto* text = dynamic_cast<UIStaticText*>(mOptions->FindById(BLString(id)));
        return text != nullptr ? Narrow(text->GetText()) : "<none>";
    }
    // The slider as a drag leaves it: moved, and the move reported.
    void Drag(const char* id, float value)
    {
        UISlider* slider = Slider(id);
        ASSERT_NE(slider, nullptr) << id;
        slider->SetValue(value, true);
    }

    // Being a member, this is set before SetUp calls InitAudio and lasts until after DestroyAudio,
    // so the tests run with the null sound output.
    vxtest::ScopedEnv mOutput{"VX_SOUND_OUTPUT", std::string("null")};
    std::unique_ptr<FSDeviceMod> mMod;
    CQorNotice mNotice;
    // Not owned: the pointer comes from QORInterface and must not be used after DestroyMainMenu.
    CQorOptionsMenu* mOptions = nullptr;
    std::vector<kit::VideoMode> mModes;
    std::vector<float> mGammas;
    int32_t mMinHeight = 0;
    int32_t mQuits = 0;
};

// SetUp left the graphics settings at 0, which is outside the levels' range of 1 to 5. Opening the
// menu alone must bring them into range, without a click or a save.
TEST_F(OptionsMenuTest, FirstStartShowsAutomaticAndMediumAndRepairsTheStoredLevels)
{
    Open();
    EXPECT_EQ(mMinHeight, 768);
    // only the game page shows, its pair disabled, the others enabled
    EXPECT_EQ(mOptions->GetCurrentPage(), mOptions->GetPageBox(CQorOptionsMenu::kGamePage));
    for (int32_t page : {CQorOptionsMenu::kGfxPage, CQorOptionsMenu::kSoundPage, CQorOptionsMenu::kUserPage})
    {
        EXPECT_TRUE(mOptions->GetPageBox(page)->IsSleeping()) << page;
        EXPECT_FALSE(mOptions->GetPageButton(page, 0)->IsDisabled()) << page;
    }
    EXPECT_TRUE(mOptions->GetPageButton(CQorOptionsMenu::kGamePage, 0)->IsDisabled());
    EXPECT_TRUE(mOptions->GetPageButton(CQorOptionsMenu::kGamePage, 1)->IsDisabled());
    // The two buttons of a page are linked as partners, which is why both of them are expected to
    // be disabled together.
    EXPECT_EQ(mOptions->GetPageButton(CQorOptionsMenu::kGamePage, 0)->GetPartner(),
              mOptions->GetPageButton(CQorOptionsMenu::kGamePage, 1));
    // the panel is centred on the virtual screen
    auto* panel = dynamic_cast<UIElement*>(mOptions->FindById(BLString("optionsmenu")));
    ASSERT_NE(panel, nullptr);
    // The id belongs to an element inside the dialog, not to the dialog itself. Its offset is half
    // of what the virtual screen leaves over: a panel 824 wide would sit at (1024 - 824) / 2 =
    // 100.
    EXPECT_NE(panel, mOptions);
    EXPECT_FLOAT_EQ(panel->GetOwnState().GetOffsetX(), (1024.0f - panel->GetWidth()) * 0.5f);
    EXPECT_FLOAT_EQ(panel->GetOwnState().GetOffsetY(), (768.0f - panel->GetHeight()) * 0.5f);

    // the stored levels were repaired when the page was read on opening
    EXPECT_EQ(TextId("textScreenResolution"), "ID_STATIC_AUTO");
    for (const char* id :
         {"textGfxLighting", "textGfxGameRes", "textGfxShadows", "textGfxPost", "textGfxEffects"})
        EXPECT_EQ(TextId(id), "ID_STATIC_MEDIUM") << id;
    EXPECT_EQ(TextId("textGfxAA"), "ID_STATIC_OFF");
    // Checks the variables as well as the texts, because the repair writes 3 back to the settings
    // and does not merely show a default.
    for (ConsoleVar* var : {&t_lighting, &t_upscale, &t_shadows, &t_post, &t_effects})
        EXPECT_EQ(var->GetInt(), 3) << var->GetName();
    // Anti-aliasing has two values, 1 for on and 2 for off, so its repaired value differs from the
    // levels' 3.
    EXPECT_EQ(t_antialias.GetInt(), 2);
    // the brightness shows 1 - gamma / 4 and the gamma went to the display
    EXPECT_FLOAT_EQ(Slider("sliderBrightness")->GetValue(), 0.75f);
    // Calling back() on an empty vector is undefined, so this has to be an assert and not an
    // expectation.
    ASSERT_FALSE(mGammas.empty());
    EXPECT_FLOAT_EQ(mGammas.back(), 1.0f);
}

TEST_F(OptionsMenuTest, ScrollSpeedShowsItsStepAndIsWrittenWhenThePageIsLeft)
{
    struct Case
    {
        float stored;
        const char* shown;
        int32_t rightClicks;
        const char* shownAfter;
        float written;
    };
    // The steps are 0.5 slow, 1 medium and 2 fast. The stored 0.75 and 1.5 lie halfway between two
    // steps and show the upper one. From 0.75, one click right goes from medium to fast and writes
    // 2. From 0.5, three clicks make a full round and write 0.5 again.
    const Case cases[] = {
        {0.75f, "ID_OPTION_SCROLLSPEED_MEDIUM", 1, "ID_OPTION_SCROLLSPEED_FAST", 2.0f},
        {1.5f, "ID_OPTION_SCROLLSPEED_FAST", 1, "ID_OPTION_SCROLLSPEED_SLOW", 0.5f},
        {0.5f, "ID_OPTION_SCROLLSPEED_SLOW", 3, "ID_OPTION_SCROLLSPEED_SLOW", 0.5f},
    };
    for (const Case& c : cases)
    {
        // Set before Open, because the page takes its values from the settings when the menu
        // opens.
        t_scrollspeed.SetFloat(c.stored);
        Open();
        EXPECT_EQ(TextId("textScrollspeed"), c.shown) << c.stored;
        for (int32_t i = 0; i < c.rightClicks; ++i)
            Click("btnScrollspeedRight");
        EXPECT_EQ(TextId("textScrollspeed"), c.shownAfter) << c.stored;
        // nothing is written while the page stays
        EXPECT_FLOAT_EQ(t_scrollspeed.GetFloat(), c.stored);
        // Switching to another page is what writes the value. It is the exact value of the step,
        // so a stored 0.75 does not survive even a visit without clicks that ends on medium.
        ShowPage(CQorOptionsMenu::kSoundPage);
        EXPECT_FLOAT_EQ(t_scrollspeed.GetFloat(), c.written) << c.stored;
        // Takes the menu down without back or Close, so the next case opens it anew with its own
        // stored value.
        mOptions->Detach();
    }
    // left steps the other way round: medium, slow, fast
    t_scrollspeed.SetFloat(1.0f);
    Open();
    Click("btnScrollspeedLeft");
    EXPECT_EQ(TextId("textScrollspeed"), "ID_OPTION_SCROLLSPEED_SLOW");
    Click("btnScrollspeedLeft");
    EXPECT_EQ(TextId("textScrollspeed"), "ID_OPTION_SCROLLSPEED_FAST");
}

TEST_F(OptionsMenuTest, ResolutionStepsRoundTheModesAndIsWrittenOnlyBySaving)
{
    mModes = {{1024, 768}, {1280, 1024}, {1600, 1200}};
    Open();
    ShowPage(CQorOptionsMenu::kGfxPage);
    EXPECT_EQ(TextId("textScreenResolution"), "ID_STATIC_AUTO");
    // automatic, the three modes, automatic, ... : seven steps end on the third
    for (int32_t i = 0; i < 7; ++i)
        Click("btnScreenResolutionRight");
    EXPECT_EQ(Text("textScreenResolution"), "1600 x 1200");
    Click("btnScreenResolutionRight");
    EXPECT_EQ(TextId("textScreenResolution"), "ID_STATIC_AUTO");
    Click("btnScreenResolutionLeft");
    EXPECT_EQ(Text("textScreenResolution"), "1600 x 1200");
    Click("btnScreenResolutionLeft");
    EXPECT_EQ(Text("textScreenResolution"), "1280 x 1024");
    // The clicks changed the shown mode several times, yet the stored width is still the 0 from
    // SetUp.
    EXPECT_EQ(t_resolutionX.GetInt(), 0);

    Click("btnGfxSaveSettings");
    ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
    // The owner is the dialog that receives the answer, here the options menu, which then writes
    // the mode and asks to quit.
    EXPECT_EQ(mNotice.GetOwner(), mOptions);
    UIManager::GetInstance()->SendEvent(UIReleaseEvent(mNotice.GetOkButton(), kUIButtonLeft));
    EXPECT_EQ(t_resolutionX.GetInt(), 1280);
    EXPECT_EQ(t_resolutionY.GetInt(), 1024);
    EXPECT_EQ(mQuits, 1);

    // read back: the stored mode is found again
    mOptions->Detach();
    Open();
    ShowPage(CQorOptionsMenu::kGfxPage);
    // The index counts the modes from 0 and leaves automatic out, so 1280 x 1024 is 1 although it
    // is the third choice on the control.
    EXPECT_EQ(mOptions->GetResolutionIndex(), 1);
}

TEST_F(OptionsMenuTest, BrightnessWritesTheGammaAtOnce)
{
    Open();
    ShowPage(CQorOptionsMenu::kGfxPage);
    // The gamma is 4 * (1 - position), the inverse of the position shown on opening. Position 0.75
    // gives 4 * 0.25 = 1, and the two ends give 4 and 0. No save is needed for the value to reach
    // the setting.
    const std::pair<float, float> cases[] = {{0.75f, 1.0f}, {0.0f, 4.0f}, {1.0f, 0.0f}, {0.5f, 2.0f}};
    for (const auto& [position, gamma] : cases)
    {
        Drag("sliderBrightness", position);
        EXPECT_FLOAT_EQ(t_gamma.GetFloat(), gamma) << position;
    }
}

TEST_F(OptionsMenuTest, EffectsSliderWritesItsThreeVolumesAndPlaysTheSirenOnce)
{
    Open();
    ShowPage(CQorOptionsMenu::kSoundPage);
    // The later lines use the sample directly, so the test cannot go on if the siren was not
    // loaded.
    ASSERT_NE(mOptions->GetEffectsTestSound().mSample, nullptr) << ConsoleText();
    EXPECT_FALSE(mOptions->GetEffectsTestSound().mSample->IsPlaying());

    Drag("sliderVolumeVideos", 0.6f);
    EXPECT_FLOAT_EQ(a_videovolume.GetFloat(), 0.6f);

    Drag("sliderVolumeFX", 0.8f);
    EXPECT_FLOAT_EQ(a_3dvolume.GetFloat(), 0.8f);
    // The 2D volume gets half the slider's position, 0.8 * 0.5 = 0.4, while the 3D and voice
    // volumes get the position itself.
    EXPECT_FLOAT_EQ(a_2dvolume.GetFloat(), 0.4f);
    EXPECT_FLOAT_EQ(a_voicevolume.GetFloat(), 0.8f);
    EXPECT_TRUE(mOptions->GetEffectsTestSound().mSample->IsPlaying());
    // a further move while it plays does not start it again
    Drag("sliderVolumeFX", 0.7f);
    EXPECT_FLOAT_EQ(a_2dvolume.GetFloat(), 0.35f);
    EXPECT_TRUE(mOptions->GetEffectsTestSound().mSample->IsPlaying());
    // the video slider stops the siren
    Drag("sliderVolumeVideos", 0.5f);
    EXPECT_FALSE(mOptions->GetEffectsTestSound().mSample->IsPlaying());
    // After a stop the next move starts the siren again, so "once" holds for as long as it is
    // playing and not for the whole visit.
    Drag("sliderVolumeFX", 0.8f);
    EXPECT_TRUE(mOptions->GetEffectsTestSound().mSample->IsPlaying());

    // the music slider stops both
    Drag("sliderVolumeMusic", 0.2f);
    EXPECT_FLOAT_EQ(a_musicvolume.GetFloat(), 0.2f);
    EXPECT_FALSE(mOptions->GetEffectsTestSound().mSample->IsPlaying());
}

TEST_F(OptionsMenuTest, BackWritesTheGameSettingsCloseRestoresTheSoundAndWritesNothing)
{
    struct Case
    {
        bool back;
        bool tooltipsAfter;
        float musicAfter;
    };
    // Both cases make the same edits and differ in the way out. Back keeps the music at 0.9 and
    // stores the tooltips as off; Close returns the music to 0.3 and leaves the tooltips on.
    for (const Case& c : {Case{true, false, 0.9f}, Case{false, true, 0.3f}})
    {
        ui_tooltips.SetBool(true);
        a_musicvolume.SetFloat(0.3f);
        t_gamma.SetFloat(1.0f);
        Open();
        Click("btnTooltipsRight");
        EXPECT_EQ(TextId("textTooltips"), "ID_STATIC_OFF");
        // The sound and brightness sliders are found by id, so they can be moved while the game
        // page is the current one. Both act on their settings at once, unlike the tooltips, which
        // wait for the page to be written.
        Drag("sliderVolumeMusic", 0.9f);
        EXPECT_FLOAT_EQ(a_musicvolume.GetFloat(), 0.9f);
        Drag("sliderBrightness", 0.5f);
        EXPECT_FLOAT_EQ(t_gamma.GetFloat(), 2.0f);
        if (c.back)
            Click("OptionsBtnBack2");
        else
            mOptions->Close();
        // Either way out leaves the first back button pending, even when the second was clicked.
        // The menu is detached later, when its slide-out has ended.
        EXPECT_EQ(mOptions->GetPendingButton(), mOptions->GetBackButton(0));
        Run(*mOptions, 0.6f, 0.02f);
        EXPECT_FALSE(QORInterface::IsAttached(mOptions)) << c.back;
        EXPECT_EQ(ui_tooltips.GetBool(), c.tooltipsAfter) << c.back;
        EXPECT_FLOAT_EQ(a_musicvolume.GetFloat(), c.musicAfter) << c.back;
        // the brightness is applied at once and stays after back, Close puts
        // it back
        EXPECT_FLOAT_EQ(t_gamma.GetFloat(), c.back ? 2.0f : 1.0f) << c.back;
    }
}

TEST_F(OptionsMenuTest, LeavingTheGraphicsPageUnsavedPutsTheBrightnessBack)
{
    // Level 2 is low. One click right shows medium, but that edit is dropped when the page is left
    // without saving.
    t_shadows.SetInt(2);
    Open();
    ShowPage(CQorOptionsMenu::kGfxPage);
    Drag("sliderBrightness", 0.25f);
    EXPECT_FLOAT_EQ(t_gamma.GetFloat(), 3.0f);
    Click("btnGfxShadowsRight");
    EXPECT_EQ(TextId("textGfxShadows"), "ID_STATIC_MEDIUM");
    // Emptied so that the last recorded gamma can only come from leaving the page and not from the
    // drag before it.
    mGammas.clear();
    ShowPage(CQorOptionsMenu::kGamePage);
    EXPECT_FLOAT_EQ(t_gamma.GetFloat(), 1.0f);
    ASSERT_FALSE(mGammas.empty());
    EXPECT_FLOAT_EQ(mGammas.back(), 1.0f);
    EXPECT_EQ(t_shadows.GetInt(), 2);
    // shown again: read afresh
    ShowPage(CQorOptionsMenu::kGfxPage);
    EXPECT_EQ(TextId("textGfxShadows"), "ID_STATIC_LOW");
    EXPECT_FLOAT_EQ(Slider("sliderBrightness")->GetValue(), 0.75f);
}

TEST_F(OptionsMenuTest, SavingTheGraphicsAsksAndQuitsOnlyForAChangeConfirmed)
{
    struct Case
    {
        bool changeLevel;
        bool ok;
        int32_t lightingAfter;
        int32_t quits;
    };
    // Saving asks the question even when nothing was changed, but then OK does not quit. The other
    // levels start at 0 and are repaired on opening, so the first case also shows that the repair
    // does not count as a change. Cancel leaves the lighting at 3.
    const Case cases[] = {{false, true, 3, 0}, {true, true, 4, 1}, {true, false, 3, 0}};
    for (const Case& c : cases)
    {
        t_lighting.SetInt(3);
        mQuits = 0;
        Open();
        ShowPage(CQorOptionsMenu::kGfxPage);
        if (c.changeLevel)
            Click("btnGfxLightingRight");
        Click("btnGfxSaveSettings");
        ASSERT_TRUE(QORInterface::IsAttached(&mNotice));
        EXPECT_EQ(Narrow(mNotice.GetMessageText()->GetTextId()), "ID_RESTART_NEEDED");
        UIManager::GetInstance()->SendEvent(
            UIReleaseEvent(c.ok ? mNotice.GetOkButton() : mNotice.GetCancelButton(), kUIButtonLeft));
        EXPECT_FALSE(QORInterface::IsAttached(&mNotice));
        EXPECT_EQ(t_lighting.GetInt(), c.lightingAfter) << c.changeLevel << c.ok;
        EXPECT_EQ(mQuits, c.quits) << c.changeLevel << c.ok;
        mOptions->Detach();
    }
    // the levels wrap: right above 5 to 1, anti-aliasing left below 1 to 2
    t_lighting.SetInt(5);
    t_antialias.SetInt(1);
    Open();
    ShowPage(CQorOptionsMenu::kGfxPage);
    Click("btnGfxLightingRight");
    EXPECT_EQ(TextId("textGfxLighting"), "ID_STATIC_VERY_LOW");
    EXPECT_EQ(TextId("textGfxAA"), "ID_STATIC_ON");
    Click("btnGfxAALeft");
    EXPECT_EQ(TextId("textGfxAA"), "ID_STATIC_OFF");
}

TEST_F(OptionsMenuTest, BuildTexturesFollowsTheEditsAndClearingEmptiesTheTexts)
{
    // The button's state depends on all edits being empty, so a text stored earlier must not fill
    // one of them.
    k7_vehicletext_fd.SetWideText(u"");
    Open();
    ShowPage(CQorOptionsMenu::kUserPage);
    auto* build = dynamic_cast<UISelectable*>(mOptions->FindById(BLString("btnBuildTextures")));
    auto* edit = dynamic_cast<UITextEdit*>(mOptions->FindById(BLString("editVehiclePolice")));
    ASSERT_NE(build, nullptr);
    ASSERT_NE(edit, nullptr);
    // The button is brought up to date by the frame update, not by the edit itself, so a frame has
    // to run before its state is checked. The same step follows the SetText below.
    Run(*mOptions, 0.02f, 0.02f);
    EXPECT_TRUE(build->IsDisabled());
    // a click with every edit empty does nothing
    Click("btnBuildTextures");
    EXPECT_FALSE(QORInterface::IsAttached(&mNotice));

    edit->SetText(BLWString(u"POLIZEI"));
    EXPECT_TRUE(build->IsDisabled());
    Run(*mOptions, 0.02f, 0.02f);
    EXPECT_FALSE(build->IsDisabled());

    Click("btnClearTextures");
    EXPECT_TRUE(edit->GetText().IsEmpty());
    EXPECT_TRUE(k7_vehicletext_pol.GetWideText().IsEmpty());
    // No frame runs between the click and this check: clearing disables the button itself and does
    // not wait for the update.
    EXPECT_TRUE(build->IsDisabled());
}

// A click during a slide is remembered and carried out later. The second click replaces the first
// one's target, so the menu ends on the graphics page and the sound page's button is enabled
// again.
TEST_F(OptionsMenuTest, APageClickDuringASlideSwitchesOnlyWhenTheSlidesHaveEnded)
{
    Open();
    UIManager::GetInstance()->SendEvent(
        UIReleaseEvent(mOptions->GetPageButton(CQorOptionsMenu::kSoundPage, 0), kUIButtonLeft));
    Run(*mOptions, 0.06f, 0.02f);
    // the game page is still sliding out
    EXPECT_EQ(mOptions->GetCurrentPage(), mOptions->GetPageBox(CQorOptionsMenu::kGamePage));
    UIManager::GetInstance()->SendEvent(
        UIReleaseEvent(mOptions->GetPageButton(CQorOptionsMenu::kGfxPage, 0), kUIButtonLeft));
    EXPECT_TRUE(mOptions->IsSwitchPending());
    EXPECT_EQ(mOptions->GetCurrentPage(), mOptions->GetPageBox(CQorOptionsMenu::kGamePage));
    Settle();
    EXPECT_FALSE(mOptions->IsSwitchPending());
    EXPECT_EQ(mOptions->GetCurrentPage(), mOptions->GetPageBox(CQorOptionsMenu::kGfxPage));
    EXPECT_FALSE(mOptions->GetPageBox(CQorOptionsMenu::kGfxPage)->IsSleeping());
    EXPECT_TRUE(mOptions->GetPageBox(CQorOptionsMenu::kGamePage)->IsSleeping());
    EXPECT_TRUE(mOptions->GetPageButton(CQorOptionsMenu::kGfxPage, 0)->IsDisabled());
    EXPECT_FALSE(mOptions->GetPageButton(CQorOptionsMenu::kSoundPage, 0)->IsDisabled());
}

} // namespace
} // namespace guitest

namespace guitest
{
namespace
{

// The hook's result tells whether the front end used the key. It is true while the notice or the
// menu takes it, and false when nothing is open.
TEST_F(OptionsMenuTest, EscapeClosesTheMenuUnlessANoticeIsOpen)
{
    Open();
    Drag("sliderVolumeMusic", 0.9f);
    InputHooks& input = GetInputHooks();
    // The hook must be installed before it can be called; creating the main menu is expected to
    // have done that.
    ASSERT_TRUE(input.frontEndBack);
    // under the restart question Escape is taken and changes nothing
    mNotice.ShowQuestion(BLWString(u"ID_RESTART_NEEDED"), true, mOptions, BLWString());
    EXPECT_TRUE(input.frontEndBack());
    EXPECT_FALSE(mOptions->IsSwitchPending());
    mNotice.Detach();
    // then it closes as Close does: the music as shown on entry
    EXPECT_TRUE(input.frontEndBack());
    EXPECT_EQ(mOptions->GetPendingButton(), mOptions->GetBackButton(0));
    EXPECT_FLOAT_EQ(a_musicvolume.GetFloat(), 0.3f);
    Run(*mOptions, 0.6f, 0.02f);
    EXPECT_FALSE(QORInterface::IsAttached(mOptions));
    // nothing open: the front end's other steps answer
    EXPECT_FALSE(input.frontEndBack());
}

} // namespace
} // namespace guitest
