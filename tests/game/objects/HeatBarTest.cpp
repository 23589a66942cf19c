// The heat bar over a heated object, the command-target highlight kept at
// its object, model replacement, the head-action queries, the recording
// records, the contamination-source setters and the detaching and stopping
// of attached sounds.

#include "../SceneTestFixture.h"
#include "../scene/PrototypeTestFixture.h"
#include "../scene/PrototypeTestModels.h"
#include "audio/AHelper.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/controller/Game.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPObjectEffectEvents.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/scene/PrototypeAnimation.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/ConsoleVar.h"
#include "ge_baselib/EMemoryArchive.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitScreenMask.h"

#include <memory>
#include <vector>

namespace
{

struct MaskRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0;
};

// Reads the values back from the kit mask underneath, so the tests compare what is handed on for
// drawing. GetPos and GetTargetSize fill their arguments by reference.
MaskRect RectOf(const EScreenMask& mask)
{
    MaskRect r;
    mask.GetKitMask()->GetPos(r.x, r.y);
    mask.GetKitMask()->GetTargetSize(r.width, r.height);
    r.colour = mask.GetKitMask()->GetColor();
    return r;
}

// Red sits in the lowest byte and alpha in the highest: Rgba(255, 0, 0, 255) gives 0xFF0000FF.
// Each part must lie within 0 to 255, since a larger one would spill into its neighbour.
constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The camera at the origin looks along x over a 1024 x 768 screen with 90
// degrees across: a point 1000 ahead at height 0 lands on (512, 384).
void LookAlongX()
{
    kit::GetMainCamera().SetPosition(kit::Vector(0.0f, 0.0f, 0.0f));
    kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
    kit::GetMainRenderContext().SetSize(1024, 768);
    // At 90 degrees the view at 1000 ahead reaches 1000 to each side, which is 512 pixels. The
    // height follows from the 4:3 screen: 750 up or down is 384 pixels. The screen positions
    // expected below rest on these two ratios.
    kit::GetMainRenderContext().SetFOV(90.0f, 0.0f);
}

class HeatBarTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        LookAlongX();
        // Type 0 is the starting point for all tests here; those about networking change it on the
        // running game.
        mGame = StartGame(0);
        mMission = new EMission();
        mGame->SetMission(mMission);
    }
    void TearDown() override
    {
        // The objects go first, while the scene still exists. The two sound singletons are
        // destroyed after every test, although only the test of stopping sounds creates them.
        mObjects.clear();
        AHelper::Destroy();
        EGameSound::Destroy();
        SceneTest::TearDown();
    }

    // A plain object 1000 ahead whose centre stands 50 above the ground,
    // heated: an average of avg against a maximum of max.
    EObject* MakeHeated(float avg, float max, float x = 1000.0f)
    {
        // The fixture owns the object and the caller gets a plain pointer. It stays valid when the
        // vector grows, because only the unique_ptr moves.
        mObjects.push_back(std::make_unique<EObject>());
        EObject* object = mObjects.back().get();
        // The box alone gives the object its place; its position is not set. With the default x it
        // spans 980 to 1020 ahead and 0 to 100 in height. A negative x puts it behind the camera.
        object->ExtendBoundingBox(kit::Vector(x - 20.0f, -20.0f, 0.0f),
                                  kit::Vector(x + 20.0f, 20.0f, 100.0f));
        // Any of the three values can suppress the bar, so by default the time is set to let it
        // show. Tests overwrite the fields afterwards.
        object->mHeatBarTime = 10;
        object->mAverageFireTemperature = avg;
        object->mAverageMaxTemperature = max;
        return object;
    }

    QOR::Game* mGame = nullptr;
    EMission* mMission = nullptr;
    std::vector<std::unique_ptr<EObject>> mObjects;
};

// ---- Heat bar ----

TEST_F(HeatBarTest, TheFillIsTheAverageOverTheMaximumOfFortyPixels)
{
    struct Case
    {
        const char* what;
        float avg;
        float max;
        int32_t heatBarTime;
        bool shown;
        float width;
    };
    // The width is average / maximum * 40 without an upper limit: 300 / 600 gives 20, 900 / 600
    // gives 60 and 1 / 400 gives 0.1. An average of exactly 1 still shows a bar, 0.9 does not.
    const Case cases[] = {
        {"at the maximum", 600.0f, 600.0f, 10, true, 40.0f},
        {"half way", 300.0f, 600.0f, 10, true, 20.0f},
        {"above the maximum overflows the back", 900.0f, 600.0f, 10, true, 60.0f},
        {"just warm", 1.0f, 400.0f, 10, true, 0.1f},
        {"below 1", 0.9f, 600.0f, 10, false, 0.0f},
        {"no heat-bar time", 600.0f, 600.0f, 0, false, 0.0f},
        // the fill would divide by the maximum
        {"a maximum of 0", 600.0f, 0.0f, 10, false, 0.0f},
        {"a negative maximum", 600.0f, -5.0f, 10, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each row needs an object of its own, since the null checks for hidden rows mean
        // something only if no earlier row made the masks.
        EObject* object = MakeHeated(c.avg, c.max);
        object->mHeatBarTime = c.heatBarTime;
        // Goes through the display update, which must reach the heat bar; the tests below call
        // UpdateHeatBar directly.
        object->UpdateDisplay(0.05f);
        if (!c.shown)
        {
            // nothing made, nothing shown
            EXPECT_EQ(object->mHeatBar, nullptr);
            EXPECT_EQ(object->mHeatBarBack, nullptr);
            continue;
        }
        ASSERT_NE(object->mHeatBar, nullptr);
        ASSERT_NE(object->mHeatBarBack, nullptr);
        EXPECT_TRUE(object->mHeatBar->IsShown());
        EXPECT_TRUE(object->mHeatBarBack->IsShown());
        // the anchor is the ground under the centre: (512, 384)
        const MaskRect back = RectOf(*object->mHeatBarBack);
        // The back is centred on the anchor: 512 - 42 / 2 = 491 and 384 - 10 / 2 = 379.
        EXPECT_FLOAT_EQ(back.x, 491.0f);
        EXPECT_FLOAT_EQ(back.y, 379.0f);
        EXPECT_FLOAT_EQ(back.width, 42.0f);
        EXPECT_FLOAT_EQ(back.height, 10.0f);
        EXPECT_EQ(back.colour, Rgba(255, 201, 205, 255));
        const MaskRect fill = RectOf(*object->mHeatBar);
        // The fill is inset by one pixel on each side, hence 492, 380 and a height of 10 - 2 = 8.
        // It grows to the right from a fixed left edge, so a fill of 60 ends at 552 while the back
        // ends at 533.
        EXPECT_FLOAT_EQ(fill.x, 492.0f);
        EXPECT_FLOAT_EQ(fill.y, 380.0f);
        EXPECT_NEAR(fill.width, c.width, 1e-4f);
        EXPECT_FLOAT_EQ(fill.height, 8.0f);
        EXPECT_EQ(fill.colour, Rgba(255, 0, 0, 255));
        // the back draws under the fill
        EXPECT_LT(object->mHeatBarBack->GetKitMask()->GetCreationNumber(),
                  object->mHeatBar->GetKitMask()->GetCreationNumber());
    }
}

TEST_F(HeatBarTest, BarsGoWhenTheHeatEndsOrTheObjectIsBehindTheCamera)
{
    EObject* object = MakeHeated(300.0f, 600.0f);
    object->UpdateHeatBar();
    ASSERT_NE(object->mHeatBar, nullptr);
    ASSERT_TRUE(object->mHeatBar->IsShown());

    object->mAverageFireTemperature = 0.0f;
    object->UpdateHeatBar();
    // Cooling down only hides the masks. They stay allocated, unlike the case of an object that
    // was never hot, where none are made.
    EXPECT_FALSE(object->mHeatBar->IsShown());
    EXPECT_FALSE(object->mHeatBarBack->IsShown());

    EObject* behind = MakeHeated(300.0f, 600.0f, -1000.0f);
    behind->UpdateHeatBar();
    // An object behind the camera does get its masks, but hidden: heat decides whether they are
    // made, the projection whether they are shown.
    ASSERT_NE(behind->mHeatBar, nullptr);
    EXPECT_FALSE(behind->mHeatBar->IsShown());
    EXPECT_FALSE(behind->mHeatBarBack->IsShown());
}

TEST_F(HeatBarTest, WithTheSettingOffNoBarIsMadeButOldOnesStillShowAndHide)
{
    // Supplies the setting, initially off, for the length of this test.
    ConsoleVar bars("e_extinguish_bars", false, 0);
    EObject* object = MakeHeated(300.0f, 600.0f);
    object->UpdateHeatBar();
    EXPECT_EQ(object->mHeatBar, nullptr);
    EXPECT_EQ(object->mHeatBarBack, nullptr);

    bars.SetBool(true);
    object->UpdateHeatBar();
    ASSERT_NE(object->mHeatBar, nullptr);

    // From here on the masks exist while the setting is off. Hiding and showing must still follow
    // the heat, so the setting governs only the making of new ones.
    bars.SetBool(false);
    object->mAverageFireTemperature = 0.0f;
    object->UpdateHeatBar();
    EXPECT_FALSE(object->mHeatBar->IsShown());
    object->mAverageFireTemperature = 300.0f;
    object->UpdateHeatBar();
    EXPECT_TRUE(object->mHeatBar->IsShown());
    EXPECT_TRUE(object->mHeatBarBack->IsShown());

    // the hotkey drops them: none come back while the setting is off
    object->DropExtinguishBars();
    object->UpdateHeatBar();
    EXPECT_EQ(object->mHeatBar, nullptr);
    EXPECT_EQ(object->mHeatBarBack, nullptr);
}

TEST_F(HeatBarTest, CutscenesAndCameraFlightsHideTheBar)
{
    EObject* object = MakeHeated(300.0f, 600.0f);
    object->UpdateHeatBar();
    ASSERT_TRUE(object->mHeatBar->IsShown());

    // The heat stays the same throughout this test, so only the cutscene or the flight can account
    // for a hidden bar. Each change takes effect at the next UpdateHeatBar.
    mMission->GetCutsceneController().BeginCutscene();
    object->UpdateHeatBar();
    EXPECT_FALSE(object->mHeatBar->IsShown());
    EXPECT_FALSE(object->mHeatBarBack->IsShown());
    mMission->GetCutsceneController().EndCutscene();
    object->UpdateHeatBar();
    EXPECT_TRUE(object->mHeatBar->IsShown());

    mScene->AddCameraFlight(kit::Vector(0.0f, 0.0f, 500.0f), kit::Vector(0.0f, 0.0f, 0.0f), 2.0f, false,
                            false);
    // The added flight becomes the current one in the camera update. The step of 0.01 is tiny
    // against its duration of 2, so it is still running when the bar is updated.
    mScene->UpdateCamera(0.01f);
    ASSERT_NE(mScene->GetCurrentCameraFlight(), nullptr);
    object->UpdateHeatBar();
    EXPECT_FALSE(object->mHeatBar->IsShown());
    mScene->ClearCameraFlights();
}

// ---- Target highlight ----

TEST_F(HeatBarTest, TheHighlightFollowsTheEntityAtTheCentresHeightAndGoesOnceOffWithNoTimeLeft)
{
    // With no heat there is no bar, so UpdateHeatBar has only the highlight to work on.
    EObject* object = MakeHeated(0.0f, 0.0f);
    // The entity lives on the stack while the object lives until the teardown, so the object must
    // let go of it at the end of the test.
    kit::Entity entity;
    entity.SetPosition(kit::Vector(1000.0f, 100.0f, 0.0f));
    object->SetEntity(&entity);

    // no icon time: switched off at once and gone with its number
    object->SetTargetHighlight(7);
    // The highlight is handled within the heat-bar update. With no time left, a single call both
    // switches it off and resets its number to -1.
    object->UpdateHeatBar();
    EXPECT_EQ(object->mTargetHighlight, nullptr);
    EXPECT_EQ(object->GetTargetHighlight(), -1);

    // the icons fade in: the highlight takes the icon time
    mGame->ToggleHighlightIcons();
    // Toggling alone is not enough here; the cursor update advances the fade, and one step must
    // bring it above 0.
    mGame->UpdateCursor();
    const float iconTime = mGame->GetHighlightFade();
    ASSERT_GT(iconTime, 0.0f);
    // The number has to be set again because the update above reset it to -1.
    object->SetTargetHighlight(7);
    object->UpdateHeatBar();
    ASSERT_NE(object->mTargetHighlight, nullptr);
    EHighlightMarker* marker = object->mTargetHighlight.get();
    EXPECT_TRUE(marker->mShown);
    EXPECT_FLOAT_EQ(marker->mAlpha, iconTime);
    // the entity's place, the height of the box centre (50): 100 to the
    // left of the view line, 50 above it
    EXPECT_FLOAT_EQ(marker->mScreenX, 512.0f * (1.0f - 0.1f));
    EXPECT_NEAR(marker->mScreenY, 384.0f * (1.0f - 0.05f / 0.75f), 1e-3f);

    // a hidden object's highlight is off but waits while time is left
    object->EActor::Hide();
    object->UpdateHeatBar();
    // The same marker is kept, with its number, so showing the object again needs no new request.
    ASSERT_EQ(object->mTargetHighlight.get(), marker);
    EXPECT_FALSE(marker->mShown);
    object->EActor::Show();
    object->UpdateHeatBar();
    EXPECT_TRUE(marker->mShown);

    // a cutscene leaves it as it is
    mMission->GetCutsceneController().BeginCutscene();
    object->EActor::Hide();
    object->UpdateHeatBar();
    // The object is hidden at this point, which would normally switch the marker off. That it is
    // still shown proves the update leaves the highlight untouched during a cutscene.
    EXPECT_TRUE(marker->mShown);
    mMission->GetCutsceneController().EndCutscene();
    object->EActor::Show();

    // the icons fade out: once the time is used up the highlight goes
    mGame->ToggleHighlightIcons();
    // The limit of 20 rounds keeps a fade that never falls from hanging the test; the assertion
    // after the loop reports it instead.
    for (int32_t i = 0; i < 20 && mGame->GetHighlightFade() > 0.0f; ++i)
    {
        mGame->UpdateCursor();
        // The highlight is requested anew in every round, so its absence at the end comes from the
        // used-up time and not from a missing request. The cursor update comes first, so the last
        // round already sees a fade of 0.
        object->SetTargetHighlight(7);
        object->UpdateHeatBar();
    }
    ASSERT_FLOAT_EQ(mGame->GetHighlightFade(), 0.0f);
    EXPECT_EQ(object->mTargetHighlight, nullptr);
    // Detaches the local entity before it goes out of scope, as the object outlives it.
    object->SetEntity(nullptr);
}

TEST_F(HeatBarTest, OutsideAGameTheHighlightIsLeftAlone)
{
    EObject* object = MakeHeated(0.0f, 0.0f);
    object->SetTargetHighlight(3);
    // Without a game there is no icon time to read. The same call with a game and a time of 0
    // would remove the highlight, so the update must return early here. From this line on mGame
    // must not be used.
    QOR::Game::Destroy();
    object->UpdateTargetHighlight();
    ASSERT_NE(object->mTargetHighlight, nullptr);
    EXPECT_EQ(object->GetTargetHighlight(), 3);
}

// ---- Head-action queries, recording and contamination sources ----

TEST_F(HeatBarTest, HeadActionQueriesReadTheReplicatedKindOnClients)
{
    EObject* object = MakeHeated(0.0f, 0.0f);
    // Only the kind is set and no action is added, so a query that reads the kind and one that
    // reads the action list give different answers.
    object->mCurrentActionKind = ActionTypeIdOf("EActionWait");
    EXPECT_TRUE(object->IsCurrentActionKindNamed("EActionWait"));
    // Action names are compared without regard to case.
    EXPECT_TRUE(object->IsCurrentActionKindNamed("eactionwait"));
    EXPECT_FALSE(object->IsCurrentActionKindNamed("EActionMove"));
    EXPECT_FALSE(object->IsHeadActionNamed("EActionWait"));

    // the server and single player look at the list itself
    EXPECT_TRUE(object->HasNoActions());
    // Type 4 is a client: the list is still empty, but now the non-zero kind decides, and
    // HasNoActions turns false.
    mGame->SetGameType(4);
    EXPECT_FALSE(object->HasNoActions());
    object->mCurrentActionKind = 0;
    EXPECT_TRUE(object->HasNoActions());
}

TEST_F(HeatBarTest, RecordingStartsAtZeroAndATransformRecordIsVectorMatrixAndSeparator)
{
    EObject* object = MakeHeated(0.0f, 0.0f);
    EMemoryArchive archive;
    // A leftover value, so that the reset to 0 at the start of recording can be seen.
    object->mRecordValue = 9;
    object->SetActionRecording(true, &archive);
    EXPECT_TRUE(object->IsRecordingActions());
    EXPECT_EQ(object->mRecordValue, 0);
    EXPECT_EQ(object->mRecordStream, &archive);

    object->SetPosition(kit::Vector(10.0f, 20.0f, 30.0f));
    kit::Matrix3 turn;
    // Not a real rotation, but a mark that shows the element order: a transposed matrix would
    // bring the 2 back at index 3.
    turn.m[1] = 2.0f;
    object->SetRotation(turn);
    object->WriteTransformRecord(&archive);
    EMemoryArchive in(*archive.GetStream());
    float position[3] = {};
    float rotation[9] = {};
    BLString separator;
    // The reads must follow the order of writing. A result of 0 or less means failure, and the
    // assertion then stops the test before unread values are compared.
    ASSERT_GT(in.ReadVector(position), 0);
    ASSERT_GT(in.ReadMatrix3x3(rotation), 0);
    ASSERT_GT(in.ReadString(&separator), 0);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<float>(position, position + 3)), (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_FLOAT_EQ(rotation[1], 2.0f);
    EXPECT_FLOAT_EQ(rotation[0], turn.m[0]);
    EXPECT_STREQ(separator.GetText(), "---");

    // Recording is switched off while the archive still exists, since the object outlives it.
    object->SetActionRecording(false, nullptr);
    EXPECT_FALSE(object->IsRecordingActions());
}

TEST_F(HeatBarTest, AContaminationSourceTakesOnlyARealCulprit)
{
    EObject* object = MakeHeated(0.0f, 0.0f);
    object->mCulpritId = 12;
    // A culprit of -1 means none is given, so the 12 set before must survive.
    object->SetContaminationSource(2, 300.0f, -1);
    EXPECT_TRUE(object->mContaminationSource);
    EXPECT_EQ(object->mContaminationKind, 2);
    EXPECT_FLOAT_EQ(object->mContaminationRadius, 300.0f);
    EXPECT_EQ(object->mCulpritId, 12);
    object->SetContaminationSource(0, 50.0f, 0);
    // 0 counts as a real identifier and replaces the old one, so a plain test for non-zero would
    // be wrong here.
    EXPECT_EQ(object->mCulpritId, 0);
    object->ClearContaminationSource();
    EXPECT_FALSE(object->mContaminationSource);
    EXPECT_EQ(object->mContaminationKind, 0);
}

// ---- Attached sounds ----

TEST_F(HeatBarTest, OnlyNetworkedHandlesAreDetachedOnTheClientsToo)
{
    // The event finds its object by identifier, so this one has to be in the scene. It is not put
    // into mObjects, so the fixture does not delete it as well.
    EObject* object = new EObject();
    ASSERT_EQ(mScene->AddActor(object, false), object);
    // Type 3 is a networked server, the side that must tell its clients about a detached sound.
    mGame->SetGameType(3);
    for (const int32_t handle : {2, 5, 6, 9})
        object->AttachSound(handle);
    // Empties the queue so that the counts below cover only the detaching.
    mGame->GetEventsToClients().Clear();

    object->DetachSound(5); // odd: this machine's own
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);
    object->DetachSound(6);
    // Both handles are gone here, though only 6 caused an event, and the remaining ones keep their
    // order.
    EXPECT_EQ(object->GetAttachedSounds(), (std::deque<int32_t>{2, 9}));
    ASSERT_EQ(mGame->GetEventsToClients().GetCount(), 1);
    auto* sent = static_cast<MPUnattachSoundEvent*>(mGame->GetEventsToClients().GetAt(0));
    EXPECT_EQ(sent->GetWireId(), kMPUnattachSoundEvent);
    // Fixes the number as well as the constant: both ends of a connection must agree on it, so
    // changing the constant has to fail here.
    EXPECT_EQ(sent->GetWireId(), 83);
    EXPECT_EQ(sent->mObjectId, object->GetId());
    EXPECT_EQ(sent->mHandle, 6);

    // a client lets go of its copy's sound and sends nothing back
    EMemoryArchive out;
    // The event is written out before the queue is cleared below, and sent is not used after that.
    ASSERT_TRUE(sent->Write(&out));
    mGame->SetGameType(4);
    mGame->GetEventsToClients().Clear();
    // Gives the client side a sound to let go of, since the server part has already detached 6.
    object->AttachSound(6);
    EMemoryArchive in(*out.GetStream());
    MPUnattachSoundEvent received;
    ASSERT_TRUE(received.Read(&in));
    // Executing reaches the same detaching as above with an even handle. The empty queue shows
    // that a client does not pass it on, which would otherwise send the event round again.
    received.Execute();
    EXPECT_EQ(object->GetAttachedSounds(), (std::deque<int32_t>{2, 9}));
    EXPECT_EQ(mGame->GetEventsToClients().GetCount(), 0);

    // an unknown object changes nothing; a damaged event keeps its fields
    MPUnattachSoundEvent stray(object->GetId() + 100, 2);
    // Handle 2 is one the real object holds, so acting on the wrong object would show in its list.
    stray.Execute();
    EXPECT_EQ(object->GetAttachedSounds(), (std::deque<int32_t>{2, 9}));
    EMemoryArchive cut;
    // Writes only the first of the event's two integers, so the read fails at the second. The old
    // values 3 and 4 must remain, so fields may be assigned only once both reads have succeeded.
    cut.WriteInt(object->GetId());
    EMemoryArchive cutIn(*cut.GetStream());
    MPUnattachSoundEvent damaged(3, 4);
    EXPECT_FALSE(damaged.Read(&cutIn));
    EXPECT_EQ(damaged.mObjectId, 3);
    EXPECT_EQ(damaged.mHandle, 4);
}

TEST_F(HeatBarTest, StoppingEndsEveryAttachedSampleAndEmptiesTheRing)
{
    EObject* object = MakeHeated(0.0f, 0.0f);
    AHelper* audio = AHelper::Create();
    EGameSound::Create();
    for (const int32_t handle : {2, 5, 6})
    {
        // The object keeps only the handle; the sample itself runs in the audio helper and has to
        // be started there separately.
        audio->StartSample(handle, kit::Vector(0.0f, 0.0f, 0.0f));
        object->AttachSound(handle);
    }
    // The control sample: it is active but never attached, so it shows that only the object's own
    // handles are stopped.
    audio->StartSample(8, kit::Vector(0.0f, 0.0f, 0.0f));
    object->StopAttachedSounds();
    EXPECT_TRUE(object->GetAttachedSounds().empty());
    for (const int32_t handle : {2, 5, 6})
        EXPECT_FALSE(audio->IsSampleActive(handle)) << handle;
    // a sample the object does not hold plays on
    EXPECT_TRUE(audio->IsSampleActive(8));
}

// ---- Model replacement ----

class ReplaceModelTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // two models with the sequence "wave"; the prototype's table is
        // built from the first entity made
        WriteData("Models/Objects/flag.model", prototest::PersonGltf("wave"));
        WriteData("Models/Objects/waving.model", prototest::PersonGltf("wave"));
        mPrototype =
            std::make_unique<EPrototype>(0, BLWString(u""), BLWString(u"Flag"), BLWString(u"mod:flag.k7p"));
        // The model is set apart from the prototype's own file name; this is the one that loading
        // without a name falls back to.
        mPrototype->mModelName = BLWString(u"mod:Models/Objects/flag.model");
        mPrototype->SetDefaultAnimation("wave");
        mConsole->Forget();
    }
    void TearDown() override
    {
        // The object refers to its prototype, so it must go first and the prototype only after the
        // scene is cleared.
        mObject.reset();
        mScene->Clear();
        mPrototype.reset();
        PrototypeTest::TearDown();
    }

    std::unique_ptr<EPrototype> mPrototype;
    std::unique_ptr<EObject> mObject;
};

TEST_F(ReplaceModelTest, TheNewModelStartsTheDefaultAnimationAfresh)
{
    // Runs the same steps through the narrow and the wide variant, each on a fresh object.
    for (const bool wide : {false, true})
    {
        SCOPED_TRACE(wide);
        mObject = std::make_unique<EObject>(mPrototype.get());
        // The cast selects the narrow overload, which a bare nullptr would leave open. With no
        // name given, the prototype's model is loaded.
        mObject->LoadModel(static_cast<const char*>(nullptr));
        kit::Entity* old = mObject->GetEntity();
        ASSERT_NE(old, nullptr);
        ASSERT_NE(mObject->mCurrentAnimation, nullptr);
        // a start animation waits for the next set-up
        mObject->mStartAnimation = "wave";
        if (wide)
            mObject->ReplaceModelW(u"mod:Models/Objects/waving.model");
        else
            mObject->ReplaceModel("mod:Models/Objects/waving.model");
        ASSERT_NE(mObject->GetEntity(), nullptr);
        EXPECT_NE(mObject->GetEntity(), old);
        // Reads the old entity after the replacement, and so relies on removal marking it and not
        // freeing it at once.
        EXPECT_TRUE(old->IsRemoved());
        EXPECT_NE(mObject->GetEntity()->GetModel()->GetFileName().find("waving"), std::string::npos);
        // the start animation was used: the default set-up ran on the new
        // entity
        EXPECT_TRUE(mObject->mStartAnimation.IsEmpty());
        ASSERT_NE(mObject->mCurrentAnimation, nullptr);
        // The new model has a sequence of the same name, so the default animation can be found and
        // started again on the new entity.
        EXPECT_STREQ(mObject->mCurrentAnimation->mName.GetText(), "wave");
        EXPECT_TRUE(mObject->mAnimationLooped);
        EXPECT_TRUE(mObject->mAnimationPlayer.HasEntity());
    }
}

} // namespace
