// The person's status display: the life bar's width and colour by state,
// when it shows, the icons above the person and the hide operation.

#include "../SceneTestFixture.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EScreenMask.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitImageDecode.h"
#include "platform/kit/KitScreenMask.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// What a mask would draw on the screen, copied into plain values so that a test can compare
// position, size and colour one by one. The bars are checked with a tolerance, the colour exactly.
struct MaskRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0;
};

// Takes a reference, so callers holding a pointer assert Shown on it first. A mask that was never
// made would otherwise be dereferenced as null.
MaskRect RectOf(const EScreenMask& mask)
{
    MaskRect r;
    mask.GetKitMask()->GetPos(r.x, r.y);
    mask.GetKitMask()->GetTargetSize(r.width, r.height);
    r.colour = mask.GetKitMask()->GetColor();
    return r;
}

// Packs red into the lowest byte and alpha into the highest. Rgba(80, 250, 80, 170) gives
// 0xAA50FA50. Each part must stay within 0 to 255, since a larger one would spill into the next
// byte.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// A mask that was never made and one that exists but is hidden both count as not shown. Tests that
// care about the difference check the pointer themselves.
bool Shown(const std::unique_ptr<EScreenMask>& mask)
{
    return mask != nullptr && mask->IsShown();
}

// The camera at the origin looks along x over a 1024 x 768 screen, 90
// degrees across (tan of half the height's angle 0.75). The person stands
// 1000 ahead, its box from 990 to 1010 and up to 180: the centre (height
// 90) lands on x 512, the nearest top corners on y 384 x (1 - 180 / 990 /
// 0.75), which is the anchor's y.
constexpr float kAnchorX = 512.0f;
// Comes to about 290.9. The near side at 990 is used and not the centre at 1000, because the
// nearer top corners land higher on the screen.
constexpr float kAnchorY = 384.0f * (1.0f - 180.0f / 990.0f / 0.75f);

// Builds one fixed view and one running game, so that the expected pixels can be worked out by
// hand. Tests set a person's fields directly, call UpdateStatusDisplay and then read the masks
// back.
class PersonStatusDisplayTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
        kit::GetMainRenderContext().SetSize(1024, 768);
        // At 90 degrees across, the tangent of half the width's angle is 1, and the 768 to 1024
        // ratio makes it 0.75 for the height. The expected positions below divide by that 0.75.
        kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
        // Marks the cells within 2000 of the origin as visible. Persons at 1000 and 1500 lie
        // inside, while the one moved to 5000 falls outside and must lose its bar.
        ASSERT_TRUE(mScene->GetGrid().UpdateVisibleArea(
            kit::Vector(-2000.0f, -2000.0f, 0.0f), kit::Vector(2000.0f, -2000.0f, 0.0f),
            kit::Vector(2000.0f, 2000.0f, 0.0f), kit::Vector(-2000.0f, 2000.0f, 0.0f)));
        mGame = StartGame(0);
        mMission = new EMission();
        // The pointer is also kept in the fixture, so that tests can switch the mission's icon
        // display off and on.
        mGame->SetMission(mMission);
    }
    void TearDown() override
    {
        // The hooks are shared between tests. Without this reset the GUI scale set by one test
        // would move the anchor in those that run after it.
        GetObjectHooks() = ObjectHooks();
        SceneTest::TearDown();
    }

    // A classified person 1000 ahead, in the scene.
    EPerson* MakePerson(float x = 1000.0f)
    {
        auto* person = new EPerson();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so needs a
        // function returning void.
        EXPECT_EQ(mScene->AddActor(person, false), person);
        PlaceAt(*person, x);
        person->mClassified = 1;
        return person;
    }
    static void PlaceAt(EGenericObject& object, float x)
    {
        object.SetPosition(kit::Vector(x, 0.0f, 0.0f));
        // The old box is dropped before the new one is added. Extending alone would stretch the
        // box from the old place to the new one when a person is moved.
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(x - 10.0f, -10.0f, 0.0f), kit::Vector(x + 10.0f, 10.0f, 180.0f));
    }
    // Selected by the acting player and treated.
    static void Treat(EPerson& person)
    {
        person.mUnderTreatment = 1;
        person.mSelectionMask = 1;
    }
    // The editor in place of a game, with its display flags.
    void EnterEditorWith(uint32_t flags)
    {
        // The game goes first, as the editor stands in its place, and mGame is cleared so that it
        // does not point at the destroyed game.
        QOR::Game::Destroy();
        mGame = nullptr;
        EnterEditor();
        // The flags are captured by value, since the hook is called long after this function has
        // returned.
        GetEditorHooks().displayFlags = [flags] { return flags; };
    }

    QOR::Game* mGame = nullptr;
    EMission* mMission = nullptr;
};

// Walks the life states in the editor and checks the fill and its backing to the pixel. The full
// fill is 14 wide, inside a backing of 16 by 5 that leaves a border of one pixel.
TEST_F(PersonStatusDisplayTest, TheFillsWidthAndColourFollowTheState)
{
    struct Case
    {
        const char* what;
        int32_t lifeState;
        float energy;
        float life;
        float width;
        uint32_t colour;
    };
    // The healthy width follows energy and the injured width follows life: 500 / 1000 x 14 = 7.
    // For the dying the range runs from -30 to 0, so -15 gives (30 - 15) / 30 x 14 = 7 and -30
    // gives 0. The dead get the full 14 in black, whatever their life value.
    const Case cases[] = {
        {"energy 500 of 1000", kPersonHealthy, 500.0f, 1000.0f, 7.0f, Rgba(80, 250, 80, 170)},
        {"injured, half its life", kPersonInjured, 0.0f, 500.0f, 7.0f, Rgba(250, 80, 80, 170)},
        {"dying at -15", kPersonDying, 0.0f, -15.0f, 7.0f, Rgba(250, 128, 128, 170)},
        {"dying at -30", kPersonDying, 0.0f, -30.0f, 0.0f, Rgba(250, 128, 128, 170)},
        {"dead", kPersonDead, 0.0f, -30.0f, 14.0f, Rgba(0, 0, 0, 170)},
    };
    // the lying show their bar in the editor (under treatment they have none)
    EnterEditorWith(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EPerson* person = MakePerson();
        person->mLifeState = c.lifeState;
        person->mEnergy = c.energy;
        person->mLife = c.life;
        person->UpdateStatusDisplay();
        ASSERT_TRUE(Shown(person->mLifeBar));
        ASSERT_TRUE(Shown(person->mLifeBarBack));
        const MaskRect fill = RectOf(*person->mLifeBar);
        EXPECT_NEAR(fill.x, kAnchorX - 7.0f, 1e-3f);
        EXPECT_NEAR(fill.y, kAnchorY - 3.0f, 1e-3f);
        EXPECT_NEAR(fill.width, c.width, 1e-3f);
        EXPECT_NEAR(fill.height, 3.0f, 1e-3f);
        EXPECT_EQ(fill.colour, c.colour);
        const MaskRect back = RectOf(*person->mLifeBarBack);
        EXPECT_NEAR(back.x, kAnchorX - 8.0f, 1e-3f);
        EXPECT_NEAR(back.y, kAnchorY - 4.0f, 1e-3f);
        EXPECT_NEAR(back.width, 16.0f, 1e-3f);
        EXPECT_NEAR(back.height, 5.0f, 1e-3f);
        EXPECT_EQ(back.colour, Rgba(0, 0, 0, 128));
    }
}

// In a game the bar needs a treated person and a selection, either of the person or of the medic
// whose id it holds. With neither selected the bar goes away at the next update.
TEST_F(PersonStatusDisplayTest, InAGameTheBarShowsWhileTheTreatedPersonOrItsMedicIsSelected)
{
    EPerson* person = MakePerson();
    person->mEnergy = 500.0f;
    Treat(*person);
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mLifeBar));
    EXPECT_NEAR(RectOf(*person->mLifeBar).width, 7.0f, 1e-3f);
    EXPECT_EQ(RectOf(*person->mLifeBar).colour, Rgba(80, 250, 80, 170));

    // the medic selected instead
    EPerson* medic = MakePerson(1500.0f);
    person->mMedicId = medic->GetId();
    person->mSelectionMask = 0;
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mLifeBar));
    medic->mSelectionMask = 1;
    person->UpdateStatusDisplay();
    EXPECT_TRUE(Shown(person->mLifeBar));

    struct Case
    {
        const char* what;
        void (*change)(EPerson&);
    };
    // Each entry breaks a single condition of a person whose bar is showing. The lambdas capture
    // nothing, which lets them convert to the plain function pointer in Case.
    const Case hidden[] = {
        {"not under treatment", [](EPerson& p) { p.mUnderTreatment = 0; }},
        {"not classified", [](EPerson& p) { p.mClassified = 0; }},
        {"dying under treatment", [](EPerson& p) { p.mLifeState = kPersonDying; }},
        {"dead under treatment", [](EPerson& p) { p.mLifeState = kPersonDead; }},
        {"off the visible cells", [](EPerson& p) { PlaceAt(p, 5000.0f); }},
    };
    for (const Case& c : hidden)
    {
        SCOPED_TRACE(c.what);
        // A fresh person for each case, so that no earlier change carries over. The bar is
        // asserted as shown first, which proves that the change is what hides it.
        EPerson* other = MakePerson();
        other->mEnergy = 500.0f;
        Treat(*other);
        other->UpdateStatusDisplay();
        ASSERT_TRUE(Shown(other->mLifeBar));
        c.change(*other);
        other->UpdateStatusDisplay();
        EXPECT_FALSE(Shown(other->mLifeBar));
        EXPECT_FALSE(Shown(other->mLifeBarBack));
    }
}

// The person is neither treated nor selected here, so in the editor the flag alone decides. An
// update also turns the bars back on once the flag is gone.
TEST_F(PersonStatusDisplayTest, TheEditorsFlagHidesTheBars)
{
    EnterEditorWith(0x8000);
    EPerson* person = MakePerson();
    person->UpdateStatusDisplay();
    // made, never shown
    ASSERT_NE(person->mLifeBar, nullptr);
    EXPECT_FALSE(Shown(person->mLifeBar));
    EXPECT_FALSE(Shown(person->mLifeBarBack));

    // All the lower bits are set and only 0x8000 is clear, which shows that no other bit among
    // these hides the bars.
    GetEditorHooks().displayFlags = [] { return 0x7fffu; };
    person->UpdateStatusDisplay();
    EXPECT_TRUE(Shown(person->mLifeBar));
    EXPECT_TRUE(Shown(person->mLifeBarBack));
}

// The person is treated and selected, so being unclassified is what keeps the bar away. The icon
// spans from 20 to 4 above the anchor, so its lower edge meets the line where a bar's backing
// would begin.
TEST_F(PersonStatusDisplayTest, AContaminatedUnclassifiedPersonShowsItsIconButNoBar)
{
    EPerson* person = MakePerson();
    person->mClassified = 0;
    Treat(*person);
    person->Contaminate(kContaminationChemical);
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mContaminationIcon));
    const MaskRect icon = RectOf(*person->mContaminationIcon);
    EXPECT_NEAR(icon.x, kAnchorX - 8.0f, 1e-3f);
    EXPECT_NEAR(icon.y, kAnchorY - 20.0f, 1e-3f);
    EXPECT_NEAR(icon.width, 16.0f, 1e-3f);
    EXPECT_NEAR(icon.height, 16.0f, 1e-3f);
    EXPECT_EQ(icon.colour, Rgba(255, 255, 255, 255));
    EXPECT_FALSE(Shown(person->mLifeBar));
    EXPECT_FALSE(Shown(person->mLifeBarBack));

    // the mission's icon display switched off hides the icon
    mMission->SetIconDisplayOff(true);
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mContaminationIcon));
    mMission->SetIconDisplayOff(false);

    // a hidden person shows nothing
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mContaminationIcon));
    // The qualified call runs the base class's Hide and skips any override in EPerson. The update
    // that follows has to notice the hidden state by itself.
    person->EActor::Hide();
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mContaminationIcon));
}

// The scale applies to the anchor and not to the offsets: x is 2 x 512 - 8 = 1016, and y is about
// 0.5 x 290.9 - 4 = 141.5.
TEST_F(PersonStatusDisplayTest, TheGuiScaleMovesTheAnchor)
{
    GetObjectHooks().guiScale = [](float& x, float& y)
    {
        x = 2.0f;
        y = 0.5f;
    };
    EPerson* person = MakePerson();
    person->mEnergy = 500.0f;
    Treat(*person);
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mLifeBar));
    const MaskRect back = RectOf(*person->mLifeBarBack);
    EXPECT_NEAR(back.x, 2.0f * kAnchorX - 8.0f, 1e-3f);
    EXPECT_NEAR(back.y, 0.5f * kAnchorY - 4.0f, 1e-3f);
}

TEST_F(PersonStatusDisplayTest, ASuppressedEscapeIconIsDeletedAndNoneIsMade)
{
    EPerson* person = MakePerson();
    person->ShowEscapeIcon(true);
    ASSERT_NE(person->mEscapeIcon, nullptr);
    person->mEscapeIconSuppressed = 1;
    // Asking for the icon again while it is suppressed deletes the existing one. The update
    // afterwards must not bring it back.
    person->ShowEscapeIcon(true);
    EXPECT_EQ(person->mEscapeIcon, nullptr);
    person->UpdateStatusDisplay();
    EXPECT_EQ(person->mEscapeIcon, nullptr);
}

TEST_F(PersonStatusDisplayTest, TheEscapeIconHangsOverThePersonOrItsCivilVehicle)
{
    // an unclassified, clean gangster on the run: the icon over itself
    EPerson* person = MakePerson();
    person->mClassified = 0;
    person->ShowEscapeIcon(true);
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mEscapeIcon));
    // the box's top centre: (1000, 0, 180)
    const float topY = 384.0f * (1.0f - 180.0f / 1000.0f / 0.75f);
    EXPECT_NEAR(RectOf(*person->mEscapeIcon).x, kAnchorX - 8.0f, 1e-3f);
    EXPECT_NEAR(RectOf(*person->mEscapeIcon).y, topY - 20.0f, 1e-3f);

    // not while the mission's icons are off, nor while contaminated
    mMission->SetIconDisplayOff(true);
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mEscapeIcon));
    mMission->SetIconDisplayOff(false);

    // in a civil vehicle 500 ahead and to the left, the person hidden
    auto* car = new EVehicle();
    ASSERT_EQ(mScene->AddActor(car, false), car);
    car->SetFunctionType(0);
    car->SetPosition(kit::Vector(500.0f, 100.0f, 0.0f));
    // The top centre of this box is (500, 100, 120), which puts the icon at x 512 x 0.8 - 8 =
    // 401.6 and y 384 x 0.68 - 20 = 241.12.
    car->ExtendBoundingBox(kit::Vector(400.0f, 50.0f, 0.0f), kit::Vector(600.0f, 150.0f, 120.0f));
    person->SetVehicle(car);
    // Hidden as a passenger is. Without a vehicle a hidden person shows no icons, so this proves
    // that the vehicle's place is used instead.
    person->EActor::Hide();
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mEscapeIcon));
    EXPECT_NEAR(RectOf(*person->mEscapeIcon).x, 512.0f * (1.0f - 100.0f / 500.0f) - 8.0f, 1e-3f);
    EXPECT_NEAR(RectOf(*person->mEscapeIcon).y, 384.0f * (1.0f - 120.0f / 500.0f / 0.75f) - 20.0f, 1e-3f);

    // a squad vehicle does not show it
    car->SetFunctionType(6);
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mEscapeIcon));

    // Out of the vehicle and visible again, so that contamination is the remaining reason for the
    // icon to stay away.
    person->SetVehicle(nullptr);
    person->EActor::Show();
    person->Contaminate(kContaminationAtomic);
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mEscapeIcon));
}

TEST_F(PersonStatusDisplayTest, TheSpecialIconStaysWithAFreePerson)
{
    EPerson* person = MakePerson();
    person->ShowSpecialContaminationIcon(true);
    ASSERT_NE(person->mSpecialContaminationIcon, nullptr);
    person->UpdateStatusDisplay();
    EXPECT_TRUE(Shown(person->mSpecialContaminationIcon));
    // No carrier is made here. Holding a carrier's id is enough for the person to count as not
    // free.
    person->mCarrierId = 77;
    person->UpdateStatusDisplay();
    EXPECT_FALSE(Shown(person->mSpecialContaminationIcon));
}

TEST_F(PersonStatusDisplayTest, HidingThePersonInAGameHidesTheBar)
{
    EPerson* person = MakePerson();
    Treat(*person);
    person->UpdateStatusDisplay();
    ASSERT_TRUE(Shown(person->mLifeBar));
    // No update follows, so Hide itself has to take both masks off the screen at once.
    person->Hide();
    EXPECT_TRUE(person->IsHidden());
    EXPECT_FALSE(Shown(person->mLifeBar));
    EXPECT_FALSE(Shown(person->mLifeBarBack));

    // the world tick's display step is the status display
    person->Show();
    // Nothing calls UpdateStatusDisplay here, so the bar can come back only if this step, or Show
    // before it, leads there.
    person->UpdateDisplay(0.05f);
    EXPECT_TRUE(Shown(person->mLifeBar));
}

// Needs no scene, so it is a plain test. It reads the shipped picture from the source tree and
// decodes it from memory.
TEST(EscapeIconSample, TheIconIsASixteenPixelPicture)
{
    const std::string bytes =
        vxtest::ReadFileBytes(vxtest::SourceDir() / "data/data/textures/escape_person.dds");
    kit::DecodedImage image;
    ASSERT_TRUE(
        kit::DecodeImage("escape_person.dds", std::vector<uint8_t>(bytes.begin(), bytes.end()), image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 16);
    // transparent corners, an opaque middle
    EXPECT_EQ(image.rgba[3], 0);
    // Four bytes per pixel with alpha last: the pixel at column 8 of row 8 is number 136, so its
    // alpha is byte 547. Index 3 above is the alpha of the very first pixel.
    EXPECT_EQ(image.rgba[(8 * 16 + 8) * 4 + 3], 255);
}

} // namespace
