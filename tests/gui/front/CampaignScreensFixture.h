#pragma once
// The campaign screens' tests: the front end's world with the "mod" device
// over the repository's sample data, the sample campaign read from it, a
// game controller for the start request and the pause, and the main menu
// made by the GUI root with its notice.

#include "FrontEndFixture.h"

#include "gui/front/QorNotice.h"
#include "support/VxTest.h"

#include <memory>
#include <optional>

class CQorCampaignMenu;
class CQorMainMenu;
class ECampaignProgress;
class FSDeviceMod;
class FSDeviceSave;

namespace guitest
{

class CampaignScreensTest : public FrontEndTest
{
public:
    CampaignScreensTest();
    ~CampaignScreensTest() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // The mission's stored best: score, efficiency (a percentage), medal.
    void Played(int32_t index, int32_t score, float efficiency, int32_t medal);
    // A left release on the element, as the GUI manager sends it.
    static void Release(UIBase* source);
    // Frames of 20 ms of the dialog for the seconds.
    void Frames(UIElement& element, float seconds) { Run(element, seconds, 0.02f); }

    // whether "save:campaignprogress.xml" is in the test's user folder
    bool ProgressSaved() const;

    // the user folder is the test's own
    vxtest::TempDir mHome;
    std::optional<vxtest::ScopedEnv> mDataHome;
    BLWString mOldSavePath;
    BLWString mOldScreenshotPath;
    std::unique_ptr<FSDeviceMod> mMod;
    std::unique_ptr<FSDeviceSave> mSave;
    ECampaignProgress* mProgress = nullptr;
    CQorMainMenu* mMainMenu = nullptr;
    CQorNotice mNotice;
};

} // namespace guitest
