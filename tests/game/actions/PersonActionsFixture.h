#pragma once
// What the tests of the person actions share (injuring, standing up,
// leading, the rescue dog, medical care): the boarding fixture's running
// game with ticks of a quarter second, recording persons and mission, the
// router's free place search answered by the test, and rescue dogs,
// handlers and patients made in one line.

#include "BoardingFixture.h"
#include "game/actions/EActionPush.h"
#include "game/persons/PersonRole.h"
#include "ge_baselib/BLClassFactory.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class PersonActionsTest : public BoardingTest
{
protected:
    // A rescue dog: a squad person whose prototype has the command and the
    // animation "bark" (the role's rescue-dog flag).
    boarding::BoardingPerson* AddDog(const kit::Vector& at)
    {
        if (mDogPrototype == nullptr)
        {
            mDogPrototype = Prototype({"bark"}, u"dog");
            PrototypeAnimation bark;
            bark.mName = BLString("bark");
            mDogPrototype->InsertAnimation(bark);
        }
        auto* dog = AddPerson({"bark"}, mDogPrototype, at);
        dog->SetRole(kPersonRoleSquad);
        Place(*dog, at);
        return dog;
    }
    // A civilian at the point.
    boarding::BoardingPerson* AddCivilian(const kit::Vector& at)
    {
        auto* person = AddPerson({}, nullptr, at);
        person->SetRole(kPersonRoleCivilian);
        Place(*person, at);
        return person;
    }
    // At the point with a box around it, entered in the scene grid anew.
    void Place(EGenericObject& object, const kit::Vector& at)
    {
        object.SetTransformRaw(at, object.GetRotation());
        object.ResetBoundingBox();
        object.ExtendBoundingBox(kit::Vector(at.x - 10.0f, at.y - 10.0f, at.z, 1.0f),
                                 kit::Vector(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f, 1.0f));
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }
    // Moves the object along x from the other until the gap between them
    // is the value (the radii counted).
    void SetGap(EGenericObject& from, EGenericObject& to, float gap)
    {
        Place(to, kit::Vector(from.GetPosition().x + 100.0f, from.GetPosition().y, 0.0f));
        const float radii = 100.0f - from.GetDistance(&to);
        Place(to, kit::Vector(from.GetPosition().x + gap + radii, from.GetPosition().y, 0.0f));
    }
    static PersonRoleSquad* Squad(EPerson& person) { return static_cast<PersonRoleSquad*>(person.GetRole()); }

    // The save record read back into a fresh action made by its class name.
    template <typename T>
    std::unique_ptr<T> Reload(const std::string& saved)
    {
        std::unique_ptr<NamedInstance> made(
            BLClassFactory::GetInstance()->CreateByName(T::StaticClassName()));
        auto* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr);
        if (typed == nullptr || !ReadSaveRecord(*typed, saved))
            return nullptr;
        made.release();
        return std::unique_ptr<T>(typed);
    }
    // Every shortened form of the record is refused.
    template <typename T>
    void ExpectCutRecordsRefused(const std::string& saved)
    {
        for (size_t cut = 0; cut < saved.size(); ++cut)
        {
            SCOPED_TRACE(cut);
            T damaged;
            EXPECT_FALSE(ReadSaveRecord(damaged, saved.substr(0, cut)));
        }
    }
    // The animations the person played since the last clear, and clears.
    static std::vector<std::string> Played(boarding::BoardingPerson& person)
    {
        std::vector<std::string> played = person.played;
        person.played.clear();
        return played;
    }
    static float Distance2(const kit::Vector& a, const kit::Vector& b)
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }

    EPersonPrototype* mDogPrototype = nullptr;
};
