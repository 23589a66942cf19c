/*
 * Builds the world of the campaign screens on top of the front end's: user folder, file devices,
 * sample campaign, game and main menu. TearDown takes it apart again, dialogs first and the user
 * folder last. Played and Release let a test set a mission's results and press buttons.
 */
#include "CampaignScreensFixture.h"

#include "game/controller/Game.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EModManager.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLFileSystemSettings.h"
#include "ge_baselib/FSDevice.h"
#include "ge_baselib/FSDeviceBase.h"
#include "ge_baselib/FSDeviceMod.h"
#include "ge_baselib/FSDeviceSave.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorCampaignMenu.h"
#include "gui/front/QorMainMenu.h"
#include "net/NetBitStream.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

namespace guitest
{

// Defined here, where FSDeviceMod and FSDeviceSave are complete types; the header merely declares
// them, and the unique_ptr members need the full types to delete them.
CampaignScreensTest::CampaignScreensTest() = default;
CampaignScreensTest::~CampaignScreensTest() = default;

void CampaignScreensTest::SetUp()
{
    // Set before the base set-up, so that code running there already sees the test's own folder.
    mDataHome.emplace("XDG_DATA_HOME", mHome.Str());
    FrontEndTest::SetUp();
    k7_mod.SetWideText(u"");
    // These settings are global and outlive the test, so TearDown puts the old values back.
    mOldSavePath = fs_savepath.GetWideText();
    mOldScreenshotPath = fs_screenshotpath.GetWideText();
    mMod = std::make_unique<FSDeviceMod>();
    mSave = std::make_unique<FSDeviceSave>();
    mProgress = ECampaignProgress::Create();
    ASSERT_TRUE(mProgress->LoadCampaign()) << ConsoleText();
    ASSERT_EQ(mProgress->GetCampaignLength(), 12) << "the sample campaign";
    NetInstallBitStreamFactory();
    QOR::Game::Create();
    QORInterface::SetGlobalDialog(QorGlobal::kNotice, &mNotice);
    ASSERT_TRUE(QORInterface::CreateMainMenu());
    mMainMenu = dynamic_cast<CQorMainMenu*>(QORInterface::GetFrontDialog(QorFront::kMainMenu));
    ASSERT_NE(mMainMenu, nullptr);
}

void CampaignScreensTest::TearDown()
{
    // Dialogs still attached are detached before the main menu goes.
    if (QORInterface::IsAttached(&GetQorCampaignMenu()))
        GetQorCampaignMenu().Detach();
    if (QORInterface::IsAttached(&mNotice))
        mNotice.Detach();
    QORInterface::DestroyMainMenu();
    // The notice is a member of the fixture, so the global table must let go of it.
    QORInterface::SetGlobalDialog(QorGlobal::kNotice, nullptr);
    QORInterface::SetGlobalDialog(QorGlobal::kCampaignMenu, nullptr);
    QORInterface::SetGlobalDialog(QorGlobal::kCredits, nullptr);
    QOR::Game::Destroy();
    ECampaignProgress::Destroy();
    mSave.reset();
    mMod.reset();
    fs_savepath.SetWideText(mOldSavePath);
    fs_screenshotpath.SetWideText(mOldScreenshotPath);
    FrontEndTest::TearDown();
    mDataHome.reset();
}

void CampaignScreensTest::Played(int32_t index, int32_t score, float efficiency, int32_t medal)
{
    // The record calls carry no index and go to the current mission, so it is selected first; -1
    // leaves none selected.
    mProgress->SetCurrentMissionIndex(index);
    mProgress->RecordScore(score);
    mProgress->RecordEfficiency(efficiency);
    mProgress->SetMedal(medal);
    mProgress->SetCurrentMissionIndex(-1);
}

bool CampaignScreensTest::ProgressSaved() const
{
    return BLFileSystem::GetInstance()->Exists(BLWString(u"save:campaignprogress.xml"), false);
}

void CampaignScreensTest::Release(UIBase* source)
{
    ASSERT_NE(source, nullptr);
    UIManager::GetInstance()->SendEvent(UIReleaseEvent(source, kUIButtonLeft));
}

} // namespace guitest
