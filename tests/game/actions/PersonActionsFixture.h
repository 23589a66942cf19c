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
    // A rescue dog: a squad person whose prototype has "bark".
    boarding::BoardingPerson* AddDog(const kit::Vector& at)
    {
        if (mDogPrototype == nullptr)
            mDogPrototype = Prototype({"bark"}, u"dog");
        auto* dog = AddPerson({}, mDogPrototype, at);
        return dog;
    }
    // A civilian at the point.
    boarding::BoardingPerson* AddCivilian(const kit::Vector& at)
    {
        auto* person = AddPerson({}, nullptr, at);
        person->SetRole(kPersonRoleCivilian);
        return person;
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
