/*
 * Builds a small running game in code for the ladder tests, without reading model or prototype
 * files of its own. SetUp registers the box models and makes one prototype for each entry of
 * kParts; MakeTruck then joins those prototypes as children of a new truck prototype, AddTruck
 * puts a truck made from it in the scene, and Ladder reaches its equipment. The entries of kParts
 * and mPartPrototypes share their indices, so their order must stay the same. The fixture owns the
 * prototypes, while the scene and the children work with plain pointers to them, so they are freed
 * last.
 */
#pragma once
// What the turntable ladder tests share: a running game with a mission
// whose cannon rule and extinguish permission the test sets, box models made
// in code, the seven part prototypes and a ladder truck prototype whose
// children name them, and the ladder tests' action classes.

#include "../actions/OrderLegTestActions.h"
#include "../scene/PrototypeTestFixture.h"
#include "EquipmentTruckSamples.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/vehicles/EVFTurntableLadder.h"
#include "game/vehicles/EVehicle.h"
#include "net/NetBitStream.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitModel.h"

#include <memory>
#include <string>
#include <vector>

namespace laddertest
{

// A mission whose cannon rule and permission for "Extinguish" the test sets;
// it records the hints it is asked to play.
class LadderMission : public EMission
{
public:
    bool CanIssueCommand(const BLString& command, EGenericObject* unit, EGenericObject* target) override
    {
        (void)unit;
        // A command without a target passes, as does every command other than "Extinguish"; only
        // the one object with the refused id is turned down.
        if (command.EqualsNoCase("Extinguish") && target != nullptr && target->GetId() == mRefusedId)
            return false;
        return true;
    }
    // The ladder's search reads this as the cannon rule: when true, only fires within reach of the
    // nozzle count and an install action is queued first.
    bool IsSpecialMode() const override { return mCannonRule; }
    float GetExtinguishRange() const override { return mReach; }
    void PlayHint(const BLWString& name) override { hints.push_back(name); }

    bool mCannonRule = false;
    // Tests overwrite this while the game runs; the next search uses the new value, since the
    // getter returns the field directly.
    float mReach = 1250.0f;
    // Holds the id of a single object; -1 is meant to match none.
    int32_t mRefusedId = -1;
    std::vector<BLWString> hints;
};

using PartSpec = equipmentsamples::PartSpec;

// The sample truck's geometry: L1 400, L2 380, L3 360, L4 340, a cannon 60
// long.
inline const PartSpec kParts[] = {
    {u"base",
     "mod:Models/Vehicles/Test/Dlk/base.model",
     {-100.0f, 0.0f, 300.0f},
     {-60.0f, -60.0f, 0.0f},
     {60.0f, 60.0f, 40.0f}},
    {u"l1",
     "mod:Models/Vehicles/Test/Dlk/l1.model",
     {-150.0f, 0.0f, 340.0f},
     {0.0f, -20.0f, -10.0f},
     {400.0f, 20.0f, 10.0f}},
    {u"l2",
     "mod:Models/Vehicles/Test/Dlk/l2.model",
     {-140.0f, 0.0f, 350.0f},
     {0.0f, -18.0f, -9.0f},
     {380.0f, 18.0f, 9.0f}},
    {u"l3",
     "mod:Models/Vehicles/Test/Dlk/l3.model",
     {-130.0f, 0.0f, 360.0f},
     {0.0f, -16.0f, -8.0f},
     {360.0f, 16.0f, 8.0f}},
    {u"l4",
     "mod:Models/Vehicles/Test/Dlk/l4.model",
     {-120.0f, 0.0f, 370.0f},
     {0.0f, -14.0f, -7.0f},
     {340.0f, 14.0f, 7.0f}},
    {u"basket",
     "mod:Models/Vehicles/Test/Dlk/basket.model",
     {260.0f, 0.0f, 380.0f},
     {-40.0f, -60.0f, -50.0f},
     {40.0f, 60.0f, 50.0f}},
    {u"cannon",
     "mod:Models/Vehicles/Test/Dlk/cannon.model",
     {280.0f, 0.0f, 440.0f},
     {0.0f, -10.0f, -10.0f},
     {60.0f, 10.0f, 10.0f}},
};
inline constexpr const char* kTruckModel = "mod:Models/Vehicles/Test/Dlk/truck.model";
inline constexpr const char* kCrateModel = "mod:Models/Vehicles/Test/Dlk/crate.model";

// Each test gets its own scene, game and mission. Pointers returned by the helpers stay valid
// until TearDown and must not be deleted by a test.
class TurntableLadderTest : public PrototypeTest
{
protected:
    void SetUp() override
    {
        PrototypeTest::SetUp();
        // the memory archives of the save and network tests
        NetInstallBitStreamFactory();
        ERouteFinder::Create();
        QOR::Game::Create()->SetGameType(0);
        // The pointer is kept so that a test can change the mission's rules after the game has
        // taken it; TearDown does not delete it.
        mMission = new LadderMission();
        QOR::Game::GetInstance()->SetMission(mMission);
        ordertest::RegisterOrderTestActions(*EActionTypeRegistry::GetInstance());

        // The box is 300 high and the base part rests at z 300 with its own box starting at 0, so
        // the turntable stands exactly on the roof. The half diagonals of the truck's and the
        // crate's footprints, about 418 and 71, add up to the roughly 490 that the search test
        // counts with.
        AddBoxModel(kTruckModel, kit::Vector(-400.0f, -120.0f, 0.0f), kit::Vector(400.0f, 120.0f, 300.0f),
                    false);
        AddBoxModel(kCrateModel, kit::Vector(-50.0f, -50.0f, 0.0f), kit::Vector(50.0f, 50.0f, 100.0f), false);
        for (const PartSpec& spec : kParts)
        {
            const std::u16string name(spec.name);
            // One flag drives both the model's sequences and the prototype's animation list, so
            // the two agree for every part.
            const bool animated = name == u"basket" || name == u"cannon";
            AddBoxModel(spec.model, spec.lo, spec.hi, animated);
            mPartPrototypes.push_back(MakePart(spec, animated));
        }
        mCratePrototype = MakeObject(u"crate", kCrateModel);
    }

    void TearDown() override
    {
        // The scene goes first, while the game, the route finder and the prototypes its objects
        // were made from still exist.
        mScene->Clear();
        QOR::Game::Destroy();
        ERouteFinder::Destroy();
        PrototypeTest::TearDown();
        // Comes after the base class's TearDown because Know was given plain pointers to these
        // prototypes.
        mPrototypes.clear();
    }

    // A box model made in code; an animated one has the two basket
    // sequences.
    static void AddBoxModel(const std::string& name, const kit::Vector& lo, const kit::Vector& hi,
                            bool animated)
    {
        // The bits of k choose the corner: bit 0 picks x, bit 1 y and bit 2 z. So k = 5 gives
        // (hi.x, lo.y, hi.z).
        std::vector<kit::Vector> corners;
        for (int32_t k = 0; k < 8; ++k)
            corners.emplace_back((k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y,
                                 (k & 4) != 0 ? hi.z : lo.z);
        // Two triangles for each face, in the order bottom, top, low y, high y, low x, high x, all
        // wound the same way. The indices depend on the bit order of the corners above.
        const std::vector<int32_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                                2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        auto model = std::make_shared<kit::Model>();
        EXPECT_TRUE(model->SetGeometry(name, corners, triangles, {kit::Surface{}}));
        if (animated)
        {
            auto set = std::make_shared<kit::AnimSequenceSet>();
            for (const char* sequenceName : {"dlk_basket_up", "dlk_basket_down"})
            {
                auto sequence = std::make_shared<kit::AnimSequence>();
                sequence->mName = sequenceName;
                sequence->mKind = kit::AnimKind::Vertex;
                // Must stay longer than the times the save test sets, 1.5 and 2.5.
                sequence->mLength = 4.0f;
                set->mSequences.push_back(sequence);
            }
            model->AddSequenceSet(set);
        }
        kit::GetModelManager().AddModel(name, model);
    }

    EPrototype* MakePart(const PartSpec& spec, bool animated)
    {
        const std::string path = "mod:Prototypes/Vehicles/Test/dlk_" + Narrow16(spec.name) + ".k7p";
        auto part = std::make_unique<EPrototype>(EPrototype::kTypeVehiclePart, BLWString(u""),
                                                 BLWString(spec.name), BLWString(path.c_str()));
        part->mModelName = BLWString(spec.model);
        part->mPlacement = 0;
        if (animated)
        {
            // These names must equal those of the model's sequences in AddBoxModel, as the
            // animations are played and compared by name.
            for (const char* name : {"dlk_basket_up", "dlk_basket_down"})
            {
                PrototypeAnimation animation;
                animation.mName = BLString(name);
                part->InsertAnimation(animation);
            }
        }
        Know(path, part.get());
        mPrototypes.push_back(std::move(part));
        // Growing the vector moves the unique_ptrs but not the prototypes, so this pointer and the
        // one given to Know remain good.
        return mPrototypes.back().get();
    }

    EPrototype* MakeObject(const char16_t* name, const char* model)
    {
        const std::string path = "mod:Prototypes/Objects/Test/" + Narrow16(name) + ".k7p";
        auto object = std::make_unique<EPrototype>(EPrototype::kTypeObject, BLWString(u""), BLWString(name),
                                                   BLWString(path.c_str()));
        object->mModelName = BLWString(model);
        object->mPlacement = 0;
        Know(path, object.get());
        mPrototypes.push_back(std::move(object));
        return mPrototypes.back().get();
    }

    // The ladder truck; the part of the name skip is left out.
    EVehiclePrototype* MakeTruck(const char16_t* skip = nullptr)
    {
        // The count of prototypes made so far keeps the paths distinct: SetUp leaves seven parts
        // and the crate, so the first truck is dlk8.k7p and the next dlk9.k7p.
        const std::string path =
            "mod:Prototypes/Vehicles/Test/dlk" + std::to_string(mPrototypes.size()) + ".k7p";
        auto truck = std::make_unique<EVehiclePrototype>(BLWString(u""), BLWString(u"DLK 23/12"),
                                                         BLWString(path.c_str()));
        truck->mModelName = BLWString(kTruckModel);
        // Decides which equipment the vehicle gets; the cast in Ladder depends on it.
        truck->mTaskType = EVFTurntableLadder::kFunctionType;
        for (size_t k = 0; k < std::size(kParts); ++k)
        {
            // Compares the text, not the pointers. Skipping does not shift the index: without
            // u"l3", l4 is still taken from index 4 and the truck has six children. A name that
            // matches no part leaves the truck complete.
            if (skip != nullptr && std::u16string(skip) == kParts[k].name)
                continue;
            EPrototypeChild* child = truck->AddChild(mPartPrototypes[k]);
            child->mName = BLWString(kParts[k].name);
            child->SetPosition(kParts[k].rest);
        }
        // Taken before the move below, which leaves truck empty.
        EVehiclePrototype* raw = truck.get();
        Know(path, raw);
        mPrototypes.push_back(std::move(truck));
        return raw;
    }

    // A ladder truck in the scene at the position, facing +x.
    EVehicle* AddTruck(const kit::Vector& position, const char16_t* skip = nullptr)
    {
        EVehicle* truck = EActor::AsVehicle(mScene->CreateObject(MakeTruck(skip), -1));
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded,
        // null is returned and the caller has to check.
        EXPECT_NE(truck, nullptr);
        if (truck != nullptr)
            truck->SetPosition(position);
        return truck;
    }

    // Needs a non-null truck whose equipment is a turntable ladder. The reference points into the
    // truck's equipment, so fetch it again after loading a saved record.
    static EVFTurntableLadder& Ladder(EVehicle* truck)
    {
        auto* ladder = dynamic_cast<EVFTurntableLadder*>(truck->GetEquipment());
        EXPECT_NE(ladder, nullptr);
        return *ladder;
    }

    // A burning crate at the position.
    EObject* AddFire(const kit::Vector& position)
    {
        auto* crate = dynamic_cast<EObject*>(mScene->CreateObject(mCratePrototype, -1));
        EXPECT_NE(crate, nullptr);
        crate->SetPosition(position);
        crate->SetBurning(true);
        return crate;
    }

    EPerson* AddPerson() { return static_cast<EPerson*>(mScene->AddActor(new EPerson(), false)); }

    // Keeps one char per UTF-16 unit, which is right for plain ASCII names such as u"l3"; the text
    // must be non-null and end in zero.
    static std::string Narrow16(const char16_t* text)
    {
        std::string out;
        for (; *text != 0; ++text)
            out.push_back(static_cast<char>(*text));
        return out;
    }

    LadderMission* mMission = nullptr;
    // Borrowed from mPrototypes, in the order of kParts.
    std::vector<EPrototype*> mPartPrototypes;
    EPrototype* mCratePrototype = nullptr;
    std::vector<std::unique_ptr<EPrototype>> mPrototypes;
};

} // namespace laddertest
