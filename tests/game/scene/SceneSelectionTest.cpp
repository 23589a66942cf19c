// The players' selections: who may be selected in game and in the editor,
// the acknowledgement by voice or radio call, the mission's veto, box
// selection, keeping one's own squad, and the editor's undo of a cleared
// selection.

#include "../SceneTestFixture.h"
#include "audio/AManager.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EditorUndoHook.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace
{

// Refuses one object and counts what it was asked.
class VetoMission : public EMission
{
public:
    // Counts before it answers, so mAsked shows whether the scene consulted the mission at all,
    // whatever the answer was.
    bool CanSelect(EGenericObject* object) override
    {
        ++mAsked;
        return object != mRefused;
    }
    // Compared by address and not owned. While it is null, no real object is refused.
    EGenericObject* mRefused = nullptr;
    int32_t mAsked = 0;
};

// The undo recorder captures nothing and reaches the running test's record list through this
// pointer. RecordUndo sets it and TearDown resets it.
std::vector<std::unique_ptr<EditorUndoRecord>>* g_undoSink = nullptr;

class SelectionTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        AManager::Create();
        EVoiceTable::Create();
        // The box test's pixel figures hold only for this camera position and rotation, so both
        // are set afresh for each test.
        kit::GetMainCamera().SetPosition(kit::Vector(0, 0, 0));
        kit::GetMainCamera().SetRotationMatrix(kit::Matrix3::Identity());
    }

    void TearDown() override
    {
        // The record list is a local of the test body and is already gone by now, so the recorder
        // is detached before the scene is torn down and could record anything more.
        SetEditorUndoRecorder(nullptr);
        g_undoSink = nullptr;
        k7_voiceenabled.SetBool(false);
        // The scene goes first, while the voice table and the audio manager still exist.
        // EGameSound has no matching Create in SetUp but is destroyed here as well.
        SceneTest::TearDown();
        EVoiceTable::Destroy();
        EGameSound::Destroy();
        AManager::Destroy();
    }

public:
    // Registers the object and hands it back in its own type. A failed AddActor is reported but
    // does not stop the test.
    template <typename T>
    T* Add(T* object)
    {
        EXPECT_EQ(mScene->AddActor(object, false), object);
        return object;
    }
    // Role and commandable are separate switches: a person with role 2 who is not commandable can
    // still be selected but does not answer.
    EPerson* MakePerson(int32_t role, bool commandable = true)
    {
        EPerson* person = Add(new EPerson(mPersonPrototype.get()));
        person->SetRole(role);
        person->mCommandable = commandable;
        return person;
    }
    EVehicle* MakeVehicle(int32_t functionType, int32_t slot = -1)
    {
        EVehicle* vehicle = Add(new EVehicle(mVehiclePrototype.get()));
        vehicle->SetFunctionType(functionType);
        // Set after the function type, so the slot asked for is the one that stands at the end; -1
        // means none.
        vehicle->SetBaseSlot(slot);
        vehicle->mCommandable = true;
        return vehicle;
    }
    // Shows the object on screen through an engine entity at the position.
    void Place(EGenericObject* object, const kit::Vector& position)
    {
        // The fixture owns the entity and the object gets a bare pointer. Holding it by unique_ptr
        // keeps its address fixed when the vector grows, and members are destroyed after TearDown,
        // so entities outlast the scene's teardown.
        mEntities.push_back(std::make_unique<kit::Entity>());
        mEntities.back()->SetPosition(position);
        object->SetEntity(mEntities.back().get());
    }
    VetoMission* StartWithMission()
    {
        QOR::Game* game = StartGame(0);
        auto* mission = new VetoMission();
        game->SetMission(mission);
        return mission;
    }
    // Sends undo records into the test's own vector, which takes ownership of them. The vector
    // must stay alive while the recorder is set, since it is reached by address.
    void RecordUndo(std::vector<std::unique_ptr<EditorUndoRecord>>& records)
    {
        g_undoSink = &records;
        SetEditorUndoRecorder(
            [](EditorUndoRecord* record)
            {
                g_undoSink->emplace_back(record);
                return static_cast<int32_t>(g_undoSink->size());
            });
    }
    // Keeps the selection's order, so comparing two results checks order as well as membership.
    static std::vector<int32_t> Ids(const EScene::Selection& selection)
    {
        std::vector<int32_t> ids;
        for (const EGenericObject* object : selection)
            ids.push_back(object->GetId());
        return ids;
    }
    // A running total for the test, not reset by a new selection. Checks for silence therefore
    // expect the earlier number again, not zero.
    static int32_t VoiceRequests() { return EVoiceTable::GetInstance()->GetRequestCount(); }
    static const std::deque<BLWString>& Samples() { return AManager::GetInstance()->GetPlayedSamples(); }

    // One prototype serves every person from MakePerson, and the next one every vehicle from
    // MakeVehicle. Tests set gender and sound there, not on the unit.
    std::unique_ptr<EPersonPrototype> mPersonPrototype = std::make_unique<EPersonPrototype>(
        BLWString("persons"), BLWString("medic"), BLWString("mod:medic.k7p"));
    std::unique_ptr<EVehiclePrototype> mVehiclePrototype = std::make_unique<EVehiclePrototype>(
        BLWString("vehicles"), BLWString("pump"), BLWString("mod:pump.k7p"));
    std::vector<std::unique_ptr<kit::Entity>> mEntities;
};

TEST_F(SelectionTest, InGameOnlyShownSelectablePersonsAndVehiclesJoin)
{
    // The refused persons and vehicles differ from an accepted one in a single flag or field, so a
    // failure points at that condition. inGame is the expected answer with a game running; the
    // editor accepts all nine cases.
    const struct
    {
        const char* what;
        std::function<EGenericObject*(SelectionTest&)> make;
        bool inGame;
    } cases[] = {
        {"person", [](SelectionTest& t) { return t.MakePerson(0); }, true},
        {"squad vehicle", [](SelectionTest& t) { return t.MakeVehicle(3); }, true},
        {"hidden person",
         [](SelectionTest& t)
         {
             EPerson* p = t.MakePerson(0);
             p->mFlags |= 0x2000;
             return p;
         },
         false},
        {"excluded person",
         [](SelectionTest& t)
         {
             EPerson* p = t.MakePerson(0);
             p->mFlags |= 0x40000000;
             return p;
         },
         false},
        {"blocked vehicle",
         [](SelectionTest& t)
         {
             EVehicle* v = t.MakeVehicle(3);
             v->mFlags |= 0x80000000u;
             return v;
         },
         false},
        {"unselectable person",
         [](SelectionTest& t)
         {
             EPerson* p = t.MakePerson(0);
             p->mSelectable = false;
             return p;
         },
         false},
        {"wrecked vehicle",
         [](SelectionTest& t)
         {
             EVehicle* v = t.MakeVehicle(3);
             v->mDestroyed = 1;
             return v;
         },
         false},
        {"house", [](SelectionTest& t) { return t.Add(new EHouse()); }, false},
        {"plain object", [](SelectionTest& t) { return t.Add(new EObject()); }, false},
    };
    for (bool game : {true, false})
    {
        if (game)
            StartGame(0);
        else
        {
            // The first pass left a game running. It has to go, or the second pass would not be
            // testing the editor's rules.
            QOR::Game::Destroy();
            EnterEditor();
        }
        for (const auto& c : cases)
        {
            EGenericObject* object = c.make(*this);
            const bool expected = game ? c.inGame : true;
            EXPECT_EQ(mScene->AddToSelection(object, false), expected) << c.what << " game " << game;
            EXPECT_EQ(object->IsSelected(), expected) << c.what;
            // Each case starts from an empty selection. False asks for no undo record.
            mScene->ClearSelection(false);
        }
    }
    // a second add changes nothing
    EPerson* person = MakePerson(0);
    EXPECT_TRUE(mScene->AddToSelectionOf(2, person, false));
    EXPECT_FALSE(mScene->AddToSelectionOf(2, person, false));
    EXPECT_EQ(mScene->GetSelectionOf(2).size(), 1u);
    EXPECT_TRUE(mScene->IsSelectionChanged());
    // Slot 4 and a null object are both refused, while reading slot 7 simply gives an empty
    // selection.
    EXPECT_FALSE(mScene->AddToSelectionOf(4, person, false));
    EXPECT_FALSE(mScene->AddToSelectionOf(0, nullptr, false));
    EXPECT_TRUE(mScene->GetSelectionOf(7).empty());
}

TEST_F(SelectionTest, SquadVehicleAnswersWithItsRadioCallOrItsVoice)
{
    QOR::Game* game = StartGame(0);
    mVehiclePrototype->mGender = 0;
    mVehiclePrototype->mSound = 6;
    // The second argument is the base slot, which picks the radio call: slot 3 plays call07 here
    // and slot 1 plays call05 below, so the file number is the slot plus 4 in both cases.
    EVehicle* vehicle = MakeVehicle(3, 3);

    k7_voiceenabled.SetBool(true);
    EXPECT_TRUE(mScene->AddToSelection(vehicle, true));
    ASSERT_EQ(Samples().size(), 1u);
    EXPECT_EQ(Samples().back(), BLWString("mod:Audio/FX/voices/speech/Man/call07.wav"));
    // The two answers exclude each other. With voices on a sample plays and no request is made;
    // with voices off the sample count stays at 1 and one request arrives.
    EXPECT_EQ(VoiceRequests(), 0);
    EXPECT_TRUE(game->IsHighlightDirty());

    // Needed before the same vehicle can be added again, since a repeated add returns false.
    mScene->ClearSelection(false);
    k7_voiceenabled.SetBool(false);
    EXPECT_TRUE(mScene->AddToSelection(vehicle, true));
    EXPECT_EQ(Samples().size(), 1u);
    ASSERT_EQ(VoiceRequests(), 1);
    EXPECT_EQ(EVoiceTable::GetInstance()->GetLastRequest().mGroup, BLString("select"));
    // The variant is the prototype's mSound, 6.
    EXPECT_EQ(EVoiceTable::GetInstance()->GetLastRequest().mVariant, 6);

    // the satellite vehicle adds its motor; base slot 1 calls call05
    k7_voiceenabled.SetBool(true);
    mVehiclePrototype->mGender = 1;
    EVehicle* satellite = MakeVehicle(201, 1);
    EXPECT_TRUE(mScene->AddToSelection(satellite, true));
    // One sample from the first selection plus two from this one, the call before the motor.
    ASSERT_EQ(Samples().size(), 3u);
    EXPECT_EQ(Samples()[1], BLWString("mod:Audio/FX/voices/speech/Woman/call05.wav"));
    EXPECT_EQ(Samples()[2], BLWString("mod:Audio/FX/Vehicles/lfk_sat_moving.wav"));
}

TEST_F(SelectionTest, OnlyTheActingPlayersCommandableUnitsAnswer)
{
    QOR::Game* game = StartGame(0);
    EPerson* medic = MakePerson(2);
    EPerson* idle = MakePerson(2, false);
    EVehicle* civil = MakeVehicle(0);
    EPerson* other = MakePerson(2);

    EXPECT_TRUE(mScene->AddToSelection(medic, true));
    ASSERT_EQ(VoiceRequests(), 1);
    EXPECT_EQ(EVoiceTable::GetInstance()->GetLastRequest().mGroup, BLString("select"));
    EXPECT_TRUE(mScene->AddToSelection(idle, true));
    EXPECT_TRUE(mScene->AddToSelection(civil, true));
    // Both units were selected, yet the count stays at 1: idle is not commandable, and civil has
    // function type 0 although it is commandable.
    EXPECT_EQ(VoiceRequests(), 1);
    // another player's slot selects silently
    EXPECT_TRUE(mScene->AddToSelectionOf(1, other, true));
    EXPECT_EQ(VoiceRequests(), 1);
    // while the server runs a client's command, that client acts
    game->BeginRemoteCommand(kit::Vector(0.0f, 0.0f, 0.0f), 1);
    // Client 1 is acting, so slot 1 is the one emptied. Slot 0 keeps medic, idle and civil.
    mScene->ClearSelection(false);
    EXPECT_TRUE(mScene->GetSelectionOf(1).empty());
    EXPECT_EQ(mScene->GetSelectionOf(0).size(), 3u);
    game->EndRemoteCommand();
    EXPECT_TRUE(Samples().empty());
}

TEST_F(SelectionTest, MissionVetoKeepsTheUnitOutAndSilent)
{
    VetoMission* mission = StartWithMission();
    EPerson* squad = MakePerson(2);
    EPerson* civilian = MakePerson(0, false);
    mission->mRefused = squad;

    // The veto must hold with and without sound. Each attempt asks the mission once, which makes
    // 2.
    for (bool sound : {true, false})
    {
        EXPECT_FALSE(mScene->AddToSelection(squad, sound));
        EXPECT_FALSE(squad->IsSelected());
        EXPECT_TRUE(mScene->GetSelection().empty());
    }
    EXPECT_EQ(mission->mAsked, 2);
    EXPECT_EQ(VoiceRequests(), 0);
    // civilians are not the mission's to refuse
    EXPECT_TRUE(mScene->AddToSelection(civilian, true));
    // Still 2, so the mission was not even asked about the civilian.
    EXPECT_EQ(mission->mAsked, 2);
    mission->mRefused = nullptr;
    EXPECT_TRUE(mScene->AddToSelection(squad, true));
    // This is the first voice request of the test: neither the refusals nor the civilian made one.
    EXPECT_EQ(VoiceRequests(), 1);
}

TEST_F(SelectionTest, BoxOfFiveAnswersOnceForTheFirstNewlySelected)
{
    VetoMission* mission = StartWithMission();
    std::vector<EPerson*> units;
    // the camera stands at the origin looking along +x; y = -200 .. 200 at
    // x = 1000 lands between the pixels 410 and 614 of row 384
    for (float y : {-200.0f, -100.0f, 0.0f, 100.0f, 200.0f})
    {
        units.push_back(MakePerson(2));
        Place(units.back(), kit::Vector(1000.0f, y, 0.0f));
    }
    // Refusing the first unit in the box shows that the answer comes from the first one really
    // selected, not the first one hit.
    mission->mRefused = units[0];
    // behind the camera, and off the box
    EPerson* behind = MakePerson(2);
    Place(behind, kit::Vector(-1000.0f, 0.0f, 0.0f));
    EPerson* aside = MakePerson(2);
    Place(aside, kit::Vector(1000.0f, 900.0f, 0.0f));
    EPerson* hidden = MakePerson(2);
    Place(hidden, kit::Vector(1000.0f, 0.0f, 0.0f));
    // Stands at the same spot as units[2], well inside the box, so the flag alone keeps it out.
    hidden->mFlags |= 0x2000;
    // a long vehicle off the box whose collision box reaches into it, and a
    // short one that does not
    EVehicle* ladder = MakeVehicle(6);
    Place(ladder, kit::Vector(1000.0f, 600.0f, 0.0f));
    auto longModel = std::make_shared<kit::Model>();
    // Reaches 500 to either side, so from y = 600 it extends to y = 100, where units[3] stands
    // inside the selection box.
    longModel->SetCollisionBoundingBox(
        kit::BoundingBox(kit::Vector(-50, -500, -50), kit::Vector(50, 500, 50)));
    ladder->GetEntity()->SetModel(longModel);
    EVehicle* car = MakeVehicle(6);
    Place(car, kit::Vector(1000.0f, 600.0f, 0.0f));
    auto shortModel = std::make_shared<kit::Model>();
    // Reaches only 100 to either side, so from y = 600 it gets no nearer than y = 500 and stays
    // off the box.
    shortModel->SetCollisionBoundingBox(
        kit::BoundingBox(kit::Vector(-50, -100, -50), kit::Vector(50, 100, 50)));
    car->GetEntity()->SetModel(shortModel);

    // The corners run from the larger coordinates to the smaller ones, the reverse of the second
    // call below, and must mean the same box. The result is false because nothing in the box was
    // selected before.
    EXPECT_FALSE(mScene->SelectInRectangle(620.0f, 450.0f, 400.0f, 300.0f));
    EXPECT_FALSE(units[0]->IsSelected());
    for (size_t i = 1; i < units.size(); ++i)
        EXPECT_TRUE(units[i]->IsSelected()) << i;
    EXPECT_FALSE(behind->IsSelected());
    EXPECT_FALSE(aside->IsSelected());
    EXPECT_FALSE(hidden->IsSelected());
    EXPECT_TRUE(ladder->IsSelected());
    EXPECT_FALSE(car->IsSelected());
    ASSERT_EQ(VoiceRequests(), 1);
    // y = -100 belongs to units[1]; units[0] at -200 was vetoed.
    EXPECT_FLOAT_EQ(EVoiceTable::GetInstance()->GetLastRequest().mPosition.y, -100.0f);
    const std::vector<int32_t> expected{units[1]->GetId(), units[2]->GetId(), units[3]->GetId(),
                                        units[4]->GetId(), ladder->GetId()};
    EXPECT_EQ(Ids(mScene->GetSelection()), expected);

    // a second box over selected units says so and stays silent
    EXPECT_TRUE(mScene->SelectInRectangle(400.0f, 300.0f, 620.0f, 450.0f));
    EXPECT_EQ(VoiceRequests(), 1);
}

TEST_F(SelectionTest, KeepOwnSquadSelectionDropsTheRestOnlyWhenOwnSquadIsThere)
{
    StartGame(0);
    EVehicle* first = MakeVehicle(3);
    EVehicle* second = MakeVehicle(5);
    EPerson* civilian = MakePerson(0);
    // The list type is spelled out because persons and vehicles are different pointer types and
    // would not deduce to one.
    for (EGenericObject* object : std::initializer_list<EGenericObject*>{first, civilian, second})
        ASSERT_TRUE(mScene->AddToSelection(object, false));
    // The civilian is dropped from between the two vehicles, and those that stay keep their order.
    mScene->KeepOwnSquadSelection();
    EXPECT_EQ(Ids(mScene->GetSelection()), (std::vector<int32_t>{first->GetId(), second->GetId()}));
    EXPECT_FALSE(civilian->IsSelected());

    mScene->ClearSelection(false);
    EPerson* other = MakePerson(0);
    EVehicle* foreign = MakeVehicle(3);
    // A squad function type is not enough: the vehicle belongs to player 1 while slot 0 is acting.
    // With no unit of one's own present, all three stay selected.
    foreign->mOwner = 1;
    for (EGenericObject* object : std::initializer_list<EGenericObject*>{civilian, other, foreign})
        ASSERT_TRUE(mScene->AddToSelection(object, false));
    mScene->KeepOwnSquadSelection();
    EXPECT_EQ(mScene->GetSelection().size(), 3u);
}

TEST_F(SelectionTest, EditorUndoesAndRedoesAClearedSelectionInOrder)
{
    EnterEditor();
    std::vector<std::unique_ptr<EditorUndoRecord>> records;
    RecordUndo(records);
    EPerson* a = MakePerson(0);
    EVehicle* b = MakeVehicle(0);
    EPerson* c = MakePerson(2);
    // Added in another order than created, so an undo that rebuilt the selection in order of
    // creation would fail.
    for (EGenericObject* object : std::initializer_list<EGenericObject*>{c, a, b})
        ASSERT_TRUE(mScene->AddToSelection(object, false));
    const std::vector<int32_t> order = Ids(mScene->GetSelection());

    mScene->ClearSelection(true);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->GetName(), BLString("Deselect:"));
    // The reported size equals the number of objects deselected.
    EXPECT_EQ(records[0]->GetMemorySize(), 3);
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_FALSE(a->IsSelected());

    EXPECT_TRUE(records[0]->Undo());
    EXPECT_EQ(Ids(mScene->GetSelection()), order);
    EXPECT_TRUE(a->IsSelected());
    // The record can be used repeatedly: redo clears again, and a further undo restores the same
    // order.
    EXPECT_TRUE(records[0]->Redo());
    EXPECT_TRUE(mScene->GetSelection().empty());
    EXPECT_TRUE(records[0]->Undo());
    EXPECT_EQ(Ids(mScene->GetSelection()), order);

    // an object the editor took away meanwhile is not selected again
    mScene->ClearSelection(true);
    ASSERT_EQ(records.size(), 2u);
    mScene->RemoveActor(a);
    // The object is really freed, so the record has to notice that it is gone without reading
    // through an old pointer.
    delete a;
    records[1]->Undo();
    // a was added second, so its id is order[1] and the two others close up around it.
    EXPECT_EQ(Ids(mScene->GetSelection()), (std::vector<int32_t>{order[0], order[2]}));

    // without the flag, or in game, nothing is recorded
    mScene->ClearSelection(false);
    // Resetting the hooks leaves the editor, so the clear below runs in game with the flag set and
    // still records nothing. The count stays at 2.
    GetEditorHooks() = EditorHooks();
    StartGame(0);
    ASSERT_TRUE(mScene->AddToSelection(c, false));
    mScene->ClearSelection(true);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(SelectionTest, RemovedActorsLeaveEverySelection)
{
    QOR::Game* game = StartGame(0);
    EPerson* person = MakePerson(0);
    EPerson* stays = MakePerson(0);
    // One person may be in every player's selection at once, so removing the actor has to go
    // through all slots and not just the acting player's.
    for (int32_t slot = 0; slot < EScene::kPlayerSlots; ++slot)
        ASSERT_TRUE(mScene->AddToSelectionOf(slot, person, false));
    ASSERT_TRUE(mScene->AddToSelectionOf(1, stays, false));
    // The adds above may have set the flag, so it is reset here; what is seen afterwards comes
    // from RemoveActor.
    game->ClearHighlightDirty();
    mScene->RemoveActor(person);
    for (int32_t slot = 0; slot < EScene::kPlayerSlots; ++slot)
        EXPECT_EQ(
            std::count(mScene->GetSelectionOf(slot).begin(), mScene->GetSelectionOf(slot).end(), person), 0);
    EXPECT_EQ(mScene->GetSelectionOf(1).size(), 1u);
    EXPECT_TRUE(game->IsHighlightDirty());
    // removing what is not selected changes nothing
    mScene->RemoveFromSelectionOf(2, stays);
    mScene->RemoveFromSelection(nullptr);
    EXPECT_TRUE(stays->IsSelectedBy(1));
}

} // namespace
