#include "gui/front/QorOptionsMenu.h"

#include "audio/ASample.h"
#include "audio/AStream.h"
#include "audio/AudioSettings.h"
#include "game/scene/EUserTextureBuilder.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorAppServices.h"
#include "gui/front/QorMainMenu.h"
#include "gui/front/QorMainMenuVideo.h"
#include "gui/front/QorNotice.h"
#include "gui/front/QorSettings.h"
#include "gui/front/QorSlideSteps.h"
#include "input/InputManager.h"
#include "input/MouseCursor.h"
#include "ui/GuiFrame.h"
#include "ui/UIDualButton.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"
#include "ui/UIStaticText.h"
#include "ui/UITextEdit.h"

#include <cmath>
#include <cstdio>

namespace
{

// Floating-point settings count as changed beyond this.
constexpr float kChangeEpsilon = 0.001f;

// The settings of the application's layer, found by name.
ConsoleVar* Setting(const char* name)
{
    ConfigManager* config = ConfigManager::GetExisting();
    return config != nullptr ? config->FindVar(name) : nullptr;
}

int32_t SettingInt(const char* name, int32_t fallback)
{
    const ConsoleVar* var = Setting(name);
    return var != nullptr ? var->GetInt() : fallback;
}

float SettingFloat(const char* name, float fallback)
{
    const ConsoleVar* var = Setting(name);
    return var != nullptr ? var->GetFloat() : fallback;
}

bool SettingBool(const char* name, bool fallback)
{
    const ConsoleVar* var = Setting(name);
    return var != nullptr ? var->GetBool() : fallback;
}

void SetSettingInt(const char* name, int32_t value)
{
    if (ConsoleVar* var = Setting(name))
        var->SetInt(value);
}

void SetSettingFloat(const char* name, float value)
{
    if (ConsoleVar* var = Setting(name))
        var->SetFloat(value);
}

bool Differs(float a, float b)
{
    return std::fabs(a - b) > kChangeEpsilon;
}

CQorMainMenu* MainMenu()
{
    return dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
}

CQorNotice* Notice()
{
    return dynamic_cast<CQorNotice*>(QORInterface::GetGlobalDialog(QorGlobal::kNotice));
}

MouseCursor* Cursor()
{
    UIManager* manager = UIManager::GetInstance();
    return manager != nullptr ? manager->GetCursor() : nullptr;
}

void ApplyGamma(float gamma)
{
    const QorAppServices& app = GetQorAppServices();
    if (app.setDisplayGamma)
        app.setDisplayGamma(gamma);
}

float CategoryVolume(int32_t category)
{
    const AHelper* helper = AHelper::GetInstance();
    return helper != nullptr ? helper->GetCategoryVolume(category) : 1.0f;
}

struct PageIds
{
    const char* button;
    const char* button2;
    const char* box;
};
constexpr PageIds kPageIds[CQorOptionsMenu::kPageCount] = {
    {"btnSelectGameOptions", "btnSelectGameOptions2", "boxGameOptions"},
    {"btnSelectGfxOptions", "btnSelectGfxOptions2", "boxGfxOptions"},
    {"btnSelectSoundOptions", "btnSelectSoundOptions2", "boxSoundOptions"},
    {"btnSelectUserOptions", "btnSelectUserOptions2", "boxUserOptions"},
};

struct LevelIds
{
    const char* text;
    const char* left;
    const char* right;
    const char* setting;
    // the highest value a button steps to; values outside 1 to 5 read as
    // `repair`
    int32_t highest;
    int32_t repair;
};
constexpr LevelIds kLevelIds[CQorOptionsMenu::kLevelCount] = {
    {"textGfxLighting", "btnGfxLightingLeft", "btnGfxLightingRight", "start_lightingdetail", 5, 3},
    {"textGfxGameRes", "btnGfxGameResLeft", "btnGfxGameResRight", "start_upscale", 5, 3},
    {"textGfxShadows", "btnGfxShadowsLeft", "btnGfxShadowsRight", "start_shadowdetail", 5, 3},
    {"textGfxPost", "btnGfxPostLeft", "btnGfxPostRight", "start_postdetail", 5, 3},
    {"textGfxEffects", "btnGfxEffectsLeft", "btnGfxEffectsRight", "start_effectdetail", 5, 3},
    {"textGfxAA", "btnGfxAALeft", "btnGfxAARight", "start_antialias", 2, 2},
};
// The levels that leaving the graphics page unsaved writes back (the game
// resolution is not among them).
constexpr int32_t kRevertedLevels[] = {CQorOptionsMenu::kLighting, CQorOptionsMenu::kPost,
                                       CQorOptionsMenu::kShadows, CQorOptionsMenu::kEffects,
                                       CQorOptionsMenu::kAntiAlias};

constexpr const char16_t* kDetailTexts[5] = {u"ID_STATIC_VERY_LOW", u"ID_STATIC_LOW", u"ID_STATIC_MEDIUM",
                                             u"ID_STATIC_HIGH", u"ID_STATIC_VERY_HIGH"};
constexpr const char16_t* kScrollTexts[3] = {u"ID_OPTION_SCROLLSPEED_SLOW", u"ID_OPTION_SCROLLSPEED_MEDIUM",
                                             u"ID_OPTION_SCROLLSPEED_FAST"};
constexpr float kScrollSpeeds[3] = {0.5f, 1.0f, 2.0f};

struct VehicleTextIds
{
    const char* edit;
    ConsoleVar* setting;
    int32_t service;
};
const VehicleTextIds kVehicleTextIds[4] = {
    {"editVehicleFireDept", &k7_vehicletext_fd, EUserTextureBuilder::kFireDept},
    {"editVehiclePolice", &k7_vehicletext_pol, EUserTextureBuilder::kPolice},
    {"editVehicleAmbulance", &k7_vehicletext_amb, EUserTextureBuilder::kAmbulance},
    {"editVehicleTEC", &k7_vehicletext_tec, EUserTextureBuilder::kTec},
};

} // namespace

// ---------------------------------------------------------------- life

CQorOptionsMenu::CQorOptionsMenu()
{
    ResetFields();
    LoadTestSounds();
}

CQorOptionsMenu::~CQorOptionsMenu()
{
    if (IsAttached())
        Detach();
    mEffectsTestSound.Release();
    mVoiceTestSound.Release();
}

void CQorOptionsMenu::ResetFields()
{
    mBack = nullptr;
    mBack2 = nullptr;
    mPages = {};
    mCurrentPage = nullptr;
    mTooltips = {};
    mScroll = {};
    mTutorial = {};
    mTooltipsOn[0] = mTooltipsOn[1] = false;
    mScrollSpeed[0] = mScrollSpeed[1] = 0;
    mTutorialOn[0] = mTutorialOn[1] = false;
    mMusicSlider = nullptr;
    mEffectsSlider = nullptr;
    mVideoSlider = nullptr;
    mMusicShown = mEffectsShown = mVideoShown = 0.0f;
    mResolutionStepper = {};
    mResolution[0] = mResolution[1] = 0;
    mBrightness = nullptr;
    mGammaShown = 0.0f;
    mLevels = {};
    mSaveGfx = nullptr;
    mVehicleTexts = {};
    mBuildTextures = nullptr;
    mClearTextures = nullptr;
    mTopLeft = nullptr;
    mDownLeft = nullptr;
    mPendingButton = nullptr;
    mPendingSwitch = false;
}

void CQorOptionsMenu::LoadTestSounds()
{
    if (AHelper::GetInstance() == nullptr)
        return;
    if (mEffectsTestSound.mSample == nullptr)
        mEffectsTestSound.Load(BLWString(kEffectsTestSound), ASC_VOLUME);
    if (mVoiceTestSound.mSample == nullptr)
        mVoiceTestSound.Load(BLWString(kVoiceTestSound), ASC_VOLUME);
}

void CQorOptionsMenu::Clear()
{
    ResetFields();
    LoadTestSounds();
    CQorSlidingDialog::Clear();
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->HideCounted(false);
}

UIDualButton* CQorOptionsMenu::GetPageButton(int32_t page, int32_t second) const
{
    const PageRefs& refs = mPages[static_cast<size_t>(page)];
    return second != 0 ? refs.button2 : refs.button;
}

// ---------------------------------------------------------------- create

bool CQorOptionsMenu::Create()
{
    if (!Load(kLayout))
        return false;

    auto link = [](UIDualButton* a, UIDualButton* b)
    {
        if (a != nullptr && b != nullptr)
        {
            a->SetPartner(b);
            b->SetPartner(a);
        }
    };
    mBack = FindChildAs<UIDualButton>(*this, "OptionsBtnBack");
    mBack2 = FindChildAs<UIDualButton>(*this, "OptionsBtnBack2");
    link(mBack, mBack2);
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        PageRefs& page = mPages[static_cast<size_t>(i)];
        page.button = FindChildAs<UIDualButton>(*this, kPageIds[i].button);
        page.button2 = FindChildAs<UIDualButton>(*this, kPageIds[i].button2);
        page.box = FindChildAs<UIElement>(*this, kPageIds[i].box);
        link(page.button, page.button2);
    }
    if (mPages[kGamePage].button != nullptr)
        mButtonWidth = mPages[kGamePage].button->GetWidth();

    auto stepper = [this](const char* text, const char* left, const char* right)
    {
        Stepper s;
        s.text = FindChildAs<UIStaticText>(*this, text);
        s.left = FindChildAs<UIElement>(*this, left);
        s.right = FindChildAs<UIElement>(*this, right);
        return s;
    };
    mTooltips = stepper("textTooltips", "btnTooltipsLeft", "btnTooltipsRight");
    mScroll = stepper("textScrollspeed", "btnScrollspeedLeft", "btnScrollspeedRight");
    mTutorial = stepper("textTutorial", "btnTutorialLeft", "btnTutorialRight");
    mMusicSlider = FindChildAs<UISlider>(*this, "sliderVolumeMusic");
    mEffectsSlider = FindChildAs<UISlider>(*this, "sliderVolumeFX");
    mVideoSlider = FindChildAs<UISlider>(*this, "sliderVolumeVideos");
    mResolutionStepper =
        stepper("textScreenResolution", "btnScreenResolutionLeft", "btnScreenResolutionRight");
    mBrightness = FindChildAs<UISlider>(*this, "sliderBrightness");
    for (int32_t i = 0; i < kLevelCount; ++i)
        mLevels[static_cast<size_t>(i)].stepper =
            stepper(kLevelIds[i].text, kLevelIds[i].left, kLevelIds[i].right);
    for (size_t i = 0; i < mVehicleTexts.size(); ++i)
        mVehicleTexts[i] = FindChildAs<UITextEdit>(*this, kVehicleTextIds[i].edit);
    mSaveGfx = FindChildAs<UIElement>(*this, "btnGfxSaveSettings");
    mBuildTextures = FindChildAs<UISelectable>(*this, "btnBuildTextures");
    mClearTextures = FindChildAs<UISelectable>(*this, "btnClearTextures");

    for (int32_t page : {kGfxPage, kSoundPage, kUserPage})
    {
        if (UIElement* box = mPages[static_cast<size_t>(page)].box)
            box->Hide();
    }
    mGameBoxHomeX = qorslide::OffsetX(mPages[kGamePage].box);

    ReadGamePage();
    ReadSoundPage();
    mVideoModes.clear();
    if (GetQorAppServices().listVideoModes)
        GetQorAppServices().listVideoModes(mVideoModes, kMinModeHeight);
    ReadGfxPage();

    for (size_t i = 0; i < mVehicleTexts.size(); ++i)
    {
        if (UITextEdit* edit = mVehicleTexts[i])
        {
            edit->StopEditing();
            edit->SetText(kVehicleTextIds[i].setting->GetWideText());
        }
    }

    mPageSlideTime = kPageSlideTime;
    mCurrentPage = mPages[kGamePage].box;
    if (CQorMainMenuVideo* layer = CQorMainMenuVideo::Find())
        layer->ShowCounted();

    mTopLeft = FindChildAs<UIElement>(*this, "OptionsSliderTopLeft");
    mDownLeft = FindChildAs<UIElement>(*this, "OptionsSliderDownLeft");
    mTopLeftHomeX = qorslide::OffsetX(mTopLeft);
    if (auto* panel = FindChildAs<UIElement>(*this, "optionsmenu"))
    {
        panel->CenterOnScreen();
        mPanelWidth = panel->GetWidth();
    }

    SelectPagePair(kGamePage);
    SlideInMenu(true);
    return true;
}

void CQorOptionsMenu::SelectPagePair(int32_t selected)
{
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        const PageRefs& page = mPages[static_cast<size_t>(i)];
        for (UIDualButton* button : {page.button, page.button2})
        {
            if (button == nullptr)
                continue;
            if (i == selected)
                button->Disable();
            else
                button->Enable();
        }
    }
}

int32_t CQorOptionsMenu::PageOfButton(const UIBase* element) const
{
    if (element == nullptr)
        return -1;
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        const PageRefs& page = mPages[static_cast<size_t>(i)];
        if (element == page.button || element == page.button2)
            return i;
    }
    return -1;
}

int32_t CQorOptionsMenu::PageOfBox(const UIElement* box) const
{
    if (box == nullptr)
        return -1;
    for (int32_t i = 0; i < kPageCount; ++i)
    {
        if (box == mPages[static_cast<size_t>(i)].box)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- reading

void CQorOptionsMenu::ReadGamePage()
{
    mTooltipsOn[0] = mTooltipsOn[1] = ui_tooltips.GetBool();
    const float speed = SettingFloat("k7_scrollspeed", 1.0f);
    mScrollSpeed[0] = mScrollSpeed[1] = speed <= 0.5f ? 0 : speed <= 1.0f ? 1 : 2;
    mTutorialOn[0] = mTutorialOn[1] = SettingBool("k7_tutorialenabled", true);
    ShowOnOff(mTooltips.text, mTooltipsOn[1]);
    ShowScrollSpeed();
    ShowOnOff(mTutorial.text, mTutorialOn[1]);
}

void CQorOptionsMenu::ReadSoundPage()
{
    mMusicShown = a_musicvolume.GetFloat();
    mEffectsShown = a_3dvolume.GetFloat();
    mVideoShown = a_videovolume.GetFloat();
    if (mMusicSlider != nullptr)
        mMusicSlider->SetValue(mMusicShown, true);
    if (mEffectsSlider != nullptr)
        mEffectsSlider->SetValue(mEffectsShown, true);
    if (mVideoSlider != nullptr)
        mVideoSlider->SetValue(mVideoShown, true);
}

void CQorOptionsMenu::ReadGfxPage()
{
    const int32_t width = SettingInt("start_resolution_x", 0);
    const int32_t height = SettingInt("start_resolution_y", 0);
    int32_t index = -1;
    for (size_t i = 0; i < mVideoModes.size(); ++i)
    {
        if (mVideoModes[i].width == width && mVideoModes[i].height == height)
        {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    mResolution[0] = mResolution[1] = index;
    ShowResolution();

    mGammaShown = SettingFloat("r_gamma", 1.0f);
    if (mBrightness != nullptr)
        mBrightness->SetValue(1.0f - mGammaShown * 0.25f, true);
    ApplyGamma(mGammaShown);

    for (int32_t i = 0; i < kLevelCount; ++i)
    {
        int32_t value = SettingInt(kLevelIds[i].setting, 0);
        if (value < 1 || value > 5)
        {
            value = kLevelIds[i].repair;
            SetSettingInt(kLevelIds[i].setting, value);
        }
        LevelRefs& level = mLevels[static_cast<size_t>(i)];
        level.value[0] = level.value[1] = value;
        ShowLevel(i);
    }
}

// ---------------------------------------------------------------- display

void CQorOptionsMenu::ShowOnOff(UIStaticText* text, bool on)
{
    if (text != nullptr)
        text->SetTextId(BLWString(on ? u"ID_STATIC_ON" : u"ID_STATIC_OFF"));
}

void CQorOptionsMenu::ShowScrollSpeed()
{
    if (mScroll.text != nullptr && mScrollSpeed[1] >= 0 && mScrollSpeed[1] <= 2)
        mScroll.text->SetTextId(BLWString(kScrollTexts[mScrollSpeed[1]]));
}

void CQorOptionsMenu::ShowResolution()
{
    const int32_t count = static_cast<int32_t>(mVideoModes.size());
    if (mResolution[1] >= count)
        mResolution[1] = count - 1;
    if (mResolutionStepper.text == nullptr)
        return;
    if (mResolution[1] < 0)
    {
        mResolutionStepper.text->SetTextId(BLWString(u"ID_STATIC_AUTO"));
        return;
    }
    const kit::VideoMode& mode = mVideoModes[static_cast<size_t>(mResolution[1])];
    char text[64];
    std::snprintf(text, sizeof(text), "%d x %d", mode.width, mode.height);
    mResolutionStepper.text->SetText(BLWString(text));
}

void CQorOptionsMenu::ShowLevel(int32_t index)
{
    const LevelRefs& level = mLevels[static_cast<size_t>(index)];
    UIStaticText* text = level.stepper.text;
    const int32_t value = level.value[1];
    if (text == nullptr)
        return;
    if (index == kAntiAlias)
    {
        // 3 to 5 have no text of their own: the layout's stays
        if (value == 1 || value == 2)
            ShowOnOff(text, value == 1);
        return;
    }
    if (value >= 1 && value <= 5)
        text->SetTextId(BLWString(kDetailTexts[value - 1]));
}

// ---------------------------------------------------------------- writing

void CQorOptionsMenu::WriteGameSettings()
{
    if (InputManager* input = InputManager::GetInstance())
        input->ClearDevices();
    if (mTooltipsOn[1] != mTooltipsOn[0])
        ui_tooltips.SetBool(mTooltipsOn[1]);
    if (mScrollSpeed[1] != mScrollSpeed[0] && mScrollSpeed[1] >= 0 && mScrollSpeed[1] <= 2)
        SetSettingFloat("k7_scrollspeed", kScrollSpeeds[mScrollSpeed[1]]);
    if (mTutorialOn[1] != mTutorialOn[0])
    {
        if (ConsoleVar* var = Setting("k7_tutorialenabled"))
            var->SetBool(mTutorialOn[1]);
    }
}

void CQorOptionsMenu::WriteSoundSettings()
{
    const float music = mMusicSlider != nullptr ? mMusicSlider->GetValue() : mMusicShown;
    const float effects = mEffectsSlider != nullptr ? mEffectsSlider->GetValue() : mEffectsShown;
    const float video = mVideoSlider != nullptr ? mVideoSlider->GetValue() : mVideoShown;
    const bool musicChanged = Differs(music, mMusicShown);
    const bool effectsChanged = Differs(effects, mEffectsShown);
    const bool videoChanged = Differs(video, mVideoShown);
    if (musicChanged)
        WriteMusicVolume(music);
    if (effectsChanged)
        WriteEffectsVolume(effects);
    if (videoChanged)
        a_videovolume.SetFloat(video);
}

void CQorOptionsMenu::WriteMusicVolume(float volume)
{
    a_musicvolume.SetFloat(volume);
    CQorMainMenu* menu = MainMenu();
    if (AStream* theme = menu != nullptr ? menu->GetMusic() : nullptr)
        theme->SetVolume(AHelper::VolumeToMillibel(CategoryVolume(AHelper::kCategoryMusic)));
}

void CQorOptionsMenu::WriteEffectsVolume(float volume)
{
    a_3dvolume.SetFloat(volume);
    a_2dvolume.SetFloat(volume * 0.5f);
    a_voicevolume.SetFloat(volume);
}

bool CQorOptionsMenu::GfxChanged() const
{
    for (const LevelRefs& level : mLevels)
    {
        if (level.value[0] != level.value[1])
            return true;
    }
    if (mResolution[0] != mResolution[1])
        return true;
    return mBrightness != nullptr && Differs(mGammaShown, (1.0f - mBrightness->GetValue()) * 4.0f);
}

void CQorOptionsMenu::RevertGfx()
{
    const int32_t edited = mResolution[1];
    mResolution[1] = mResolution[0];
    ShowResolution();
    mResolution[1] = edited;
    if (mBrightness != nullptr)
        mBrightness->SetValue(1.0f - mGammaShown * 0.25f, true);
    ApplyGamma(mGammaShown);
    for (int32_t i : kRevertedLevels)
        SetSettingInt(kLevelIds[i].setting, mLevels[static_cast<size_t>(i)].value[0]);
}

void CQorOptionsMenu::SaveGfx()
{
    if (!GfxChanged())
        return;
    for (int32_t i = 0; i < kLevelCount; ++i)
    {
        const LevelRefs& level = mLevels[static_cast<size_t>(i)];
        if (level.value[0] != level.value[1])
            SetSettingInt(kLevelIds[i].setting, level.value[1]);
    }
    if (mResolution[0] != mResolution[1])
    {
        const bool automatic =
            mResolution[1] < 0 || mResolution[1] >= static_cast<int32_t>(mVideoModes.size());
        const kit::VideoMode* mode = automatic ? nullptr : &mVideoModes[static_cast<size_t>(mResolution[1])];
        SetSettingInt("start_resolution_x", mode != nullptr ? mode->width : 0);
        SetSettingInt("start_resolution_y", mode != nullptr ? mode->height : 0);
    }
    if (mBrightness != nullptr && Differs(mGammaShown, (1.0f - mBrightness->GetValue()) * 4.0f))
        SetSettingFloat("r_gamma", (1.0f - mBrightness->GetValue()) * 4.0f);
    if (GetQorAppServices().requestQuit)
        GetQorAppServices().requestQuit();
}

// The current page goes: the game page writes its settings, the sound page
// its volumes; each slides out.
void CQorOptionsMenu::LeavePage()
{
    const int32_t current = PageOfBox(mCurrentPage);
    if (current == kGamePage)
        WriteGameSettings();
    else if (current == kSoundPage)
        WriteSoundSettings();
    if (current >= 0)
        SlidePageOut(mCurrentPage, mPageSlideTime, 0.0f);
}

// ---------------------------------------------------------------- textures

bool CQorOptionsMenu::UserTextsEmpty() const
{
    for (const UITextEdit* edit : mVehicleTexts)
    {
        if (edit != nullptr && !edit->GetText().IsEmpty())
            return false;
    }
    return true;
}

void CQorOptionsMenu::BuildTextures()
{
    if (UserTextsEmpty())
        return;
    MouseCursor* cursor = Cursor();
    if (cursor != nullptr)
        cursor->Hide();
    if (UIManager* manager = UIManager::GetInstance())
        manager->ResetTooltipFade();
    CQorNotice* notice = Notice();
    if (notice != nullptr)
        notice->ShowMessage(BLWString(u"ID_WAIT_BUILDING_TEXTURES"), true, true, nullptr);
    if (GetQorAppServices().renderFrameNow)
        GetQorAppServices().renderFrameNow();
    EUserTextureBuilder builder;
    for (size_t i = 0; i < mVehicleTexts.size(); ++i)
    {
        const BLWString text = mVehicleTexts[i] != nullptr ? mVehicleTexts[i]->GetText() : BLWString();
        builder.SetServiceText(kVehicleTextIds[i].service, text);
    }
    builder.BuildUserTextures();
    for (size_t i = 0; i < mVehicleTexts.size(); ++i)
    {
        if (mVehicleTexts[i] != nullptr)
            kVehicleTextIds[i].setting->SetWideText(mVehicleTexts[i]->GetText());
    }
    if (notice != nullptr && QORInterface::IsAttached(notice))
        notice->Detach();
    if (cursor != nullptr)
        cursor->Show();
    if (mClearTextures != nullptr)
        mClearTextures->Enable();
}

void CQorOptionsMenu::ClearTextures()
{
    EUserTextureBuilder builder;
    builder.RemoveUserTextures();
    for (size_t i = 0; i < mVehicleTexts.size(); ++i)
    {
        if (mVehicleTexts[i] != nullptr)
            mVehicleTexts[i]->SetText(BLWString(u""));
        kVehicleTextIds[i].setting->SetWideText(u"");
    }
    if (mBuildTextures != nullptr)
        mBuildTextures->Disable();
    if (mClearTextures != nullptr)
        mClearTextures->Disable();
}

// ---------------------------------------------------------------- sounds

void CQorOptionsMenu::PlayTestSound(AHelper::Soundsample& sound, int32_t category)
{
    if (sound.mSample == nullptr || sound.mSample->IsPlaying())
        return;
    sound.mSample->Play(false);
    sound.mSample->SetVolume(AHelper::VolumeToMillibel(CategoryVolume(category)));
}

void CQorOptionsMenu::StopTestSound(AHelper::Soundsample& sound)
{
    if (sound.mSample != nullptr && sound.mSample->IsPlaying())
        sound.mSample->Stop();
}

// ---------------------------------------------------------------- events

bool CQorOptionsMenu::OnEvent(const UIEvent& event)
{
    const UIBase* source = event.GetSource();
    const int32_t kind = event.GetType();
    if (kind == kUIEventRelease && source != nullptr)
    {
        const int32_t page = PageOfButton(source);
        if (page >= 0)
        {
            SelectPagePair(page);
            LeavePage();
            if (GfxChanged())
                RevertGfx();
            mPendingButton = mPages[static_cast<size_t>(page)].button;
            mPendingSwitch = true;
            return true;
        }
        if (source == mBack || source == mBack2)
        {
            mPendingButton = mBack;
            mPendingSwitch = true;
            WriteGameSettings();
            WriteSoundSettings();
            SlideOutMenu();
            return true;
        }
        auto isStep = [source](const Stepper& s, int32_t& direction)
        {
            direction = source == s.left ? -1 : source == s.right ? 1 : 0;
            return direction != 0 && source != nullptr;
        };
        int32_t direction = 0;
        if (isStep(mTooltips, direction))
        {
            mTooltipsOn[1] = !mTooltipsOn[1];
            ShowOnOff(mTooltips.text, mTooltipsOn[1]);
            return true;
        }
        if (isStep(mScroll, direction))
        {
            mScrollSpeed[1] = (mScrollSpeed[1] + direction + 3) % 3;
            ShowScrollSpeed();
            return true;
        }
        if (isStep(mTutorial, direction))
        {
            mTutorialOn[1] = !mTutorialOn[1];
            ShowOnOff(mTutorial.text, mTutorialOn[1]);
            return true;
        }
        if (isStep(mResolutionStepper, direction))
        {
            const int32_t last = static_cast<int32_t>(mVideoModes.size()) - 1;
            int32_t& index = mResolution[1];
            if (direction > 0)
                index = index >= last ? -1 : index + 1;
            else
                index = index < 0 ? last : index - 1;
            ShowResolution();
            return true;
        }
        for (int32_t i = 0; i < kLevelCount; ++i)
        {
            LevelRefs& level = mLevels[static_cast<size_t>(i)];
            if (!isStep(level.stepper, direction))
                continue;
            int32_t& value = level.value[1];
            value += direction;
            if (value < 1)
                value = kLevelIds[i].highest;
            else if (value > kLevelIds[i].highest)
                value = 1;
            ShowLevel(i);
            return true;
        }
        if (source == mSaveGfx)
        {
            if (CQorNotice* notice = Notice())
                notice->ShowQuestion(BLWString(u"ID_RESTART_NEEDED"), true, this, BLWString());
            return true;
        }
        if (source == mBuildTextures)
        {
            BuildTextures();
            return true;
        }
        if (source == mClearTextures)
        {
            ClearTextures();
            return true;
        }
    }
    if (kind == kUIEventSliderMoved && source != nullptr)
    {
        if (source == mMusicSlider)
        {
            WriteMusicVolume(mMusicSlider->GetValue());
            StopTestSound(mEffectsTestSound);
            StopTestSound(mVoiceTestSound);
            return true;
        }
        if (source == mEffectsSlider)
        {
            WriteEffectsVolume(mEffectsSlider->GetValue());
            const UIElement* box = mPages[kSoundPage].box;
            if (box != nullptr && !box->IsSleeping())
                PlayTestSound(mEffectsTestSound, AHelper::kCategory2D);
            StopTestSound(mVoiceTestSound);
            return true;
        }
        if (source == mVideoSlider)
        {
            a_videovolume.SetFloat(mVideoSlider->GetValue());
            const UIElement* box = mPages[kSoundPage].box;
            if (box != nullptr && !box->IsSleeping())
                PlayTestSound(mVoiceTestSound, AHelper::kCategoryVideo);
            StopTestSound(mEffectsTestSound);
            return true;
        }
        if (source == mBrightness)
        {
            SetSettingFloat("r_gamma", (1.0f - mBrightness->GetValue()) * 4.0f);
            return true;
        }
    }
    if (kind == kUIEventDialogClosed && source != nullptr)
    {
        CQorNotice* notice = Notice();
        if (notice != nullptr && source == notice && notice->GetOwner() == this)
        {
            if (notice->IsAnsweredOk())
                SaveGfx();
            return true;
        }
    }
    return CQorSlidingDialog::OnEvent(event);
}

// ---------------------------------------------------------------- update

void CQorOptionsMenu::Update()
{
    CQorSlidingDialog::Update();
    if (mPendingSwitch && mPendingButton != nullptr && mCurrentPage != nullptr &&
        !qorslide::MovingOrGrowing(mCurrentPage) && !qorslide::MovingOrGrowing(mPendingButton))
        SwitchNow();
    if (!IsAttached() || mBuildTextures == nullptr)
        return;
    UIElement* userBox = mPages[kUserPage].box;
    if (mCurrentPage != userBox || userBox == nullptr || userBox->IsSleeping())
        return;
    const bool empty = UserTextsEmpty();
    if (empty && !mBuildTextures->IsDisabled())
        mBuildTextures->Disable();
    else if (!empty && mBuildTextures->IsDisabled())
        mBuildTextures->Enable();
}

void CQorOptionsMenu::SwitchNow()
{
    UIElement* pending = mPendingButton;
    mPendingButton = nullptr;
    mPendingSwitch = false;
    if (pending == mBack)
    {
        Detach();
        if (CQorMainMenu* menu = MainMenu())
            menu->SlideButtonsIn(true);
        return;
    }
    const int32_t target = PageOfButton(pending);
    if (target < 0)
        return;
    UIElement* box = mPages[static_cast<size_t>(target)].box;
    if (box == nullptr)
        return;
    box->Show();
    if (mCurrentPage != box && PageOfBox(mCurrentPage) >= 0)
        mCurrentPage->Hide();
    if (target == kGamePage)
        ReadGamePage();
    else if (target == kGfxPage)
        ReadGfxPage();
    else if (target == kSoundPage)
        ReadSoundPage();
    SlidePageIn(box, mPageSlideTime, 0.0f);
    mCurrentPage = box;
}

// ---------------------------------------------------------------- leaving

void CQorOptionsMenu::Close()
{
    if (qorslide::MovingOrGrowing(mTopLeft) && qorslide::MovingOrGrowing(mDownLeft))
        return;
    WriteMusicVolume(mMusicShown);
    WriteEffectsVolume(mEffectsShown);
    SetSettingFloat("r_gamma", mGammaShown);
    a_videovolume.SetFloat(mVideoShown);
    mPendingButton = mBack;
    mPendingSwitch = true;
    SlideOutMenu();
}

// ---------------------------------------------------------------- slides

void CQorOptionsMenu::SlidePageOut(UIElement* box, float duration, float delay)
{
    if (box == nullptr)
        return;
    box->StartFade(1.0f, 0.0f, duration, delay);
    box->StartMove(qorslide::OffsetX(box), mPanelWidth, duration, delay);
}

void CQorOptionsMenu::SlidePageIn(UIElement* box, float duration, float delay)
{
    if (box == nullptr)
        return;
    box->StartFade(0.0f, 1.0f, duration, delay);
    box->StartMove(mPanelWidth, mGameBoxHomeX, duration, delay);
}

void CQorOptionsMenu::SlideInMenu(bool force)
{
    if (mTopLeft == nullptr)
        return;
    if (!force && qorslide::OffsetX(mTopLeft) == mTopLeftHomeX)
        return;
    const float topWidth = mTopLeft->GetWidth();
    qorslide::Slide(mTopLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 0.0f);
    static constexpr float kDelays[] = {140.0f, 180.0f, 220.0f};
    for (int32_t i : {kGamePage, kGfxPage, kSoundPage})
    {
        const PageRefs& page = mPages[static_cast<size_t>(i)];
        CQorMainMenu::WipeInPair(page.button, page.button2, mButtonWidth, 100.0f, kDelays[i]);
    }
    CQorMainMenu::WipeInPair(mBack, mBack2, mButtonWidth, 100.0f, 190.0f);
    qorslide::Slide(mDownLeft, 0.0f, 1.0f, -topWidth, mTopLeftHomeX, 50.0f);
    if (IsSleeping())
        Show();
    SlidePageIn(mPages[kGamePage].box, 150.0f, 100.0f);
}

void CQorOptionsMenu::SlideOutMenu()
{
    if (mTopLeft == nullptr)
        return;
    const float topWidth = mTopLeft->GetWidth();
    if (qorslide::OffsetX(mTopLeft) == -topWidth)
        return;
    qorslide::Slide(mTopLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 250.0f);
    static constexpr float kDelays[] = {40.0f, 80.0f, 120.0f};
    for (int32_t i : {kGamePage, kGfxPage, kSoundPage})
    {
        const PageRefs& page = mPages[static_cast<size_t>(i)];
        CQorMainMenu::WipeOutPair(page.button, page.button2, mButtonWidth, 50.0f, kDelays[i]);
    }
    CQorMainMenu::WipeOutPair(mBack, mBack2, mButtonWidth, 50.0f, 40.0f);
    qorslide::Slide(mDownLeft, 1.0f, 0.0f, mTopLeftHomeX, -topWidth, 150.0f);
    if (mCurrentPage == nullptr)
        return;
    if (PageOfBox(mCurrentPage) < 0)
    {
        ConsolePrintf("Something goes wrong here in QorOptionsMenu SlideOut");
        return;
    }
    SlidePageOut(mCurrentPage, 150.0f, 50.0f);
}
