// A player sees things burn: in freeplay started from its menu, a tree of
// the forest and the northern house are set alight, the camera led to each
// by its radar mark; the screenshot holds flame-coloured pixels about the
// burning fire object's place on the screen, where the same look before the
// fire held next to none.

#include "ChildProgram.h"
#include "FreeplayFromTheMenu.h"
#include "TutorialByInput.h"
#include "WorldClicks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EFireObject.h"
#include "support/VxTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

using apptest::kHeight;
using apptest::kWidth;

} // namespace

TEST(FreeplayFlamesEndToEnd, ABurningTreeAndABurningHouseShowFlamesOnTheScreen)
{
    std::string errors;
    const std::map<std::string, std::string> extra = apptest::EnvironmentPassedOn({"VX_FREEPLAY_SHOTS"});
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

// the sample freeplay map's tree "forest1" and house "house_north"
constexpr int32_t kTreeId = 640;
constexpr int32_t kHouseId = 100;

// Pixels of a flame: bright red over less green and little blue (the
// ground and the trees are green, the houses' walls pale, their roofs a
// darker red).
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

    // No incident starts on its own while the test looks.
    static void NoIncidents()
    {
        for (const auto& event : Freeplay()->GetEvents())
            event->SetEnabled(false);
    }

    static std::vector<EFireObject*> FiresOf(EGenericObject& burnable)
    {
        std::vector<EFireObject*> fires;
        for (EActor* actor : burnable.mFireObjects)
            if (EFireObject* fire = EActor::AsFireObject(actor))
                fires.push_back(fire);
        return fires;
    }

    // The flame pixels about the highest of the object's fires, looked at
    // by its radar mark: the most of a few looks half a second apart while
    // it burns (or, before the fire, while nothing burns).
    int FlamesAbout(EGenericObject& burnable, const char* name)
    {
        EXPECT_TRUE(mPlay.CentreByRadar(&burnable)) << TutorialByInput::NotInView(&burnable);
        const std::vector<EFireObject*> fires = FiresOf(burnable);
        EXPECT_FALSE(fires.empty()) << name << " has no fire objects";
        if (fires.empty())
            return 0;
        const EFireObject* top = *std::max_element(fires.begin(), fires.end(),
                                                   [](const EFireObject* a, const EFireObject* b)
                                                   { return a->GetPosition().z < b->GetPosition().z; });
        int most = 0;
        for (int look = 0; look < 6; ++look)
        {
            (void)mPlay.PlayUntil([] { return false; }, 10);
            float x = 0.0f, y = 0.0f;
            EXPECT_TRUE(TutorialByInput::Project(top->GetPosition(), x, y)) << name;
            Picture shot;
            EXPECT_TRUE(apptest::KeptScreenShot(name, shot, kWidth, kHeight));
            if (shot.width != kWidth)
                return most;
            most = std::max(most, FlamePixelsAbout(shot, x, y, 80));
        }
        return most;
    }

    apptest::TutorialByInput mPlay{apptest::TutorialPlayer{[this](const std::function<void()>& feed)
                                                           { return PlayFrame(feed); },
                                                           kWidth, kHeight, kFramesPerSecond}};
};

} // namespace

TEST_F(FreeplayFlamesChild, TheTreeAndTheHouseShowTheirFlames)
{
    if (!mPictures)
        GTEST_SKIP() << "without pictures";
    ASSERT_NO_FATAL_FAILURE(StartTheFirstMapByClicks());
    BeginSteps();
    Mouse().Reset();
    Keys().Reset();
    NoIncidents();
    struct Burnable
    {
        int32_t id;
        const char* name;
    };
    for (const Burnable& b : {Burnable{kTreeId, "tree-flames"}, Burnable{kHouseId, "house-flames"}})
    {
        EGenericObject* burnable = Scene().GetGenericObject(b.id);
        ASSERT_NE(burnable, nullptr) << b.name;
        const int before = FlamesAbout(*burnable, (std::string(b.name) + "-before").c_str());
        // set alight as a fire incident sets what it picks alight
        for (EFireObject* fire : FiresOf(*burnable))
            fire->Ignite();
        ASSERT_TRUE(mPlay.PlayUntil(
            [&]
            {
                const std::vector<EFireObject*> fires = FiresOf(*burnable);
                return std::any_of(fires.begin(), fires.end(),
                                   [](const EFireObject* fire) { return fire->IsFireBurning(); });
            },
            20 * 10))
            << b.name << " does not burn";
        const int after = FlamesAbout(*burnable, b.name);
        EXPECT_LT(before, 20) << b.name << " looks on fire before it burns";
        EXPECT_GT(after, before + 40) << "no flames about " << b.name;
    }
}
