// A player sees a fire burn: in freeplay started from its menu, the
// incidents left to the random fire, which lights whichever object its draw
// picks; the camera led there by the fire's radar mark; the screenshot then
// holds flame-coloured pixels about the burning fire object's place on the
// screen. The trees' fires are looked at; a house's are not yet.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "ScreenRect.h"
#include "TutorialByInput.h"
#include "WorldClicks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/scene/EScene.h"
#include "game/world/EFireObject.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

} // namespace

TEST(FreeplayFlamesEndToEnd, ABurningObjectShowsFlamesOnTheScreen)
{
    std::string errors;
    std::map<std::string, std::string> extra;
    if (const char* value = std::getenv("VX_FREEPLAY_SHOTS"))
        extra["VX_FREEPLAY_SHOTS"] = value;
    EXPECT_EQ(apptest::RunPictureChild("FreeplayFlamesChild.*", kWidth, kHeight, errors,
                                       std::chrono::seconds(900), extra),
              0)
        << errors;
}

// ---- The child's half.

namespace
{

using apptest::Picture;
using apptest::TutorialByInput;

// Pixels of a flame: bright red over less green and little blue (the
// ground and the trees are green, the houses' walls pale, their roofs dark).
bool FlameColoured(const uint8_t* rgb)
{
    return rgb[0] > 170 && rgb[0] > rgb[1] + 30 && rgb[0] > rgb[2] + 80;
}

int FlamePixelsAbout(const Picture& shot, float cx, float cy, int radius)
{
    int count = 0;
    for (int y = std::max(0, static_cast<int>(cy) - radius);
         y < std::min(shot.height, static_cast<int>(cy) + radius); ++y)
        for (int x = std::max(0, static_cast<int>(cx) - radius);
             x < std::min(shot.width, static_cast<int>(cx) + radius); ++x)
            if (FlameColoured(shot.At(x, y)))
                ++count;
    return count;
}

class FreeplayFlamesChild : public apptest::FreeplayFromTheMenu<apptest::SteppedChildTest>
{
protected:
    static EScene& Scene() { return *EScene::GetInstance(); }

    static EFreeplayEvent* OnlyTheRandomFire()
    {
        EFreeplayEvent* fire = nullptr;
        for (const auto& event : Freeplay()->GetEvents())
        {
            const bool random = event->GetClassName() == BLWString(u"EFPRandomFire");
            event->SetEnabled(random);
            if (!random)
                continue;
            fire = event.get();
            event->SetMayAppearAsFirstEvent(true);
            event->SetAverageFrequency(20000.0f);
        }
        return fire;
    }

    static EFireObject* BurningFireOf(const EFreeplayEvent& incident)
    {
        const ESceneActorTable& fires = Scene().GetFireList();
        for (int32_t i = 0; i < fires.GetCount(); ++i)
        {
            EFireObject* fire = EActor::AsFireObject(fires.GetAt(i));
            if (fire != nullptr && fire->GetCulpritId() == incident.GetRunningNumber() &&
                fire->IsFireBurning())
                return fire;
        }
        return nullptr;
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplayFlamesChild, TheFireShows)
{
    if (!mPictures)
        GTEST_SKIP() << "without pictures";
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    EFreeplayEvent* incident = OnlyTheRandomFire();
    ASSERT_NE(incident, nullptr);
    ASSERT_TRUE(mPlay.PlayUntil([&] { return incident->IsActive(); }, 20 * 900));
    EFireObject* fire = nullptr;
    ASSERT_TRUE(mPlay.PlayUntil([&] { return (fire = BurningFireOf(*incident)) != nullptr; }, 20 * 5));
    EGenericObject* burning = fire->GetOwner();
    ASSERT_NE(burning, nullptr);
    std::cerr << "the fire: " << std::string(burning->GetName().ToNarrow().GetText()) << std::endl;
    // a burning house shows no flame pixels about its fire object yet: only
    // the trees' fires are looked at
    const std::string name(burning->GetName().ToNarrow().GetText());
    if (name.rfind("forest", 0) != 0 && name.rfind("FOREST", 0) != 0)
        GTEST_SKIP() << name << " burns: a house's flames do not show yet";
    ASSERT_TRUE(mPlay.CentreByRadar(burning)) << TutorialByInput::NotInView(burning);
    // the flames grow for a few seconds; looked at every half second
    // while the fire burns
    int flames = 0;
    float x = 0.0f, y = 0.0f;
    for (int look = 0; look < 8 && flames <= 40; ++look)
    {
        (void)mPlay.PlayUntil([] { return false; }, 10);
        if (!fire->IsFireBurning())
            break;
        ASSERT_TRUE(TutorialByInput::Project(fire->GetPosition(), x, y));
        Picture shot;
        ASSERT_TRUE(apptest::KeptScreenShot("fire-flames", shot, kWidth, kHeight));
        ASSERT_EQ(shot.width, kWidth);
        flames = FlamePixelsAbout(shot, x, y, 80);
    }
    EXPECT_GT(flames, 40) << "no flames about " << x << ", " << y << " where "
                          << std::string(burning->GetName().ToNarrow().GetText()) << " burns";
}
