#pragma once
// What the tests of the crowd and police actions on the street share: the
// open-house fixture's running game (four ticks a second), recorded ticker
// and animations, plus civilians and officers standing in the scene grid
// with a 20 x 20 x 180 box, facing a given heading, and stopping points.

#include "HouseActionsFixture.h"
#include "game/map/EStoppingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>
#include <string>
#include <vector>

#include <cmath>

class StreetActionsTest : public HouseActionsTest
{
protected:
    // The object at the point facing the heading (degrees about z), its box
    // entered into the grid.
    void Place(EGenericObject& object, const kit::Vector& at, float headingDegrees = 0.0f)
    {
        object.SetTransformRaw(at, kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f),
                                                               headingDegrees * 3.14159265f / 180.0f));
        object.ResetBoundingBox();
        object.ExtendBoundingBox(at.x - 10.0f, at.y - 10.0f, at.z);
        object.ExtendBoundingBox(at.x + 10.0f, at.y + 10.0f, at.z + 180.0f);
        mScene->GetGrid().RemoveActor(&object, true);
        mScene->GetGrid().InsertActor(&object);
    }
    // A healthy civilian of the behaviour.
    boarding::BoardingPerson* AddCivilian(const kit::Vector& at, int32_t behaviour = 0)
    {
        auto* person = Add(new boarding::BoardingPerson(), at);
        person->SetRole(kPersonRoleCivilian);
        EXPECT_TRUE(person->SetBehaviour(behaviour));
        Place(*person, at);
        person->played.clear();
        return person;
    }
    // A squad person facing the heading.
    boarding::BoardingPerson* AddOfficer(const kit::Vector& at, float headingDegrees = 0.0f)
    {
        auto* person = AddPerson({}, nullptr, at);
        Place(*person, at, headingDegrees);
        person->played.clear();
        return person;
    }
    // A bus stop at the point, facing along x: its area is the rectangle
    // 500 either side of (x, y - 250) along x and 125 across.
    EStoppingPoint* AddStop(const kit::Vector& at)
    {
        auto* stop = new EStoppingPoint();
        EXPECT_EQ(mScene->AddActor(stop, false), stop);
        stop->SetPosition(at);
        return stop;
    }
    // The action's saved state read back into a fresh T; null when the
    // read fails.
    template <typename T>
    static std::unique_ptr<T> RoundTrip(EAction& action)
    {
        EMemoryArchive archive;
        EXPECT_TRUE(action.SerializeTo(&archive));
        EMemoryArchive reader(*archive.GetStream());
        auto copy = std::make_unique<T>();
        return copy->SerializeFrom(&reader) ? std::move(copy) : nullptr;
    }
    // Only the common part of the saved state: the class's own fields are
    // missing, and reading them back must fail.
    template <typename T>
    static bool ReadsCutShortRecord(EAction& action)
    {
        EMemoryArchive archive;
        EXPECT_TRUE(action.EAction::SerializeTo(&archive));
        EMemoryArchive reader(*archive.GetStream());
        T copy;
        return copy.SerializeFrom(&reader);
    }
    // The console lines that hold the text since the last Forget.
    int32_t ConsoleCount(const std::string& text) const
    {
        int32_t count = 0;
        for (const std::string& line : mConsole->Lines())
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Where the object's last queued movement ends; false without one.
    static bool LastOrderTarget(EGenericObject& object, kit::Vector& target)
    {
        const EActionList& list = object.GetActionList();
        for (int32_t i = list.GetCount() - 1; i >= 0; --i)
        {
            if (list.GetAt(i)->GetOrderTarget(target))
                return true;
        }
        return false;
    }
    static std::vector<std::string> Played(const boarding::BoardingPerson& person) { return person.played; }
};
