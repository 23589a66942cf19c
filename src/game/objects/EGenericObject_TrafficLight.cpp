// Traffic lights: set-up from the object's name, the phases of a light and
// its group, the area whose terrain the light switches, and the small
// light-type queries and setters on the object's light sources.

#include "game/controller/GameQueries.h"
#include "game/map/ELightSource.h"
#include "game/map/EVirtualObject.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/SceneRegistries.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLString.h"

#include <cstdio>
#include <cstring>

namespace
{

// Values of mTrafficState. A grouped light runs green, yellow, red and round again; blinking has
// no step out of it in UpdateTrafficLight and lasts until another method sets a new state.
constexpr int32_t kStateGreen = 0;
constexpr int32_t kStateYellow = 1;
constexpr int32_t kStateRed = 2;
constexpr int32_t kStateBlinking = 3;

// Lamp values are numbered apart from the states: kStateYellow is 1, but 1 as a lamp is green. A
// state must therefore be turned into its lamp by name and not passed on as a number.
constexpr int32_t kLampOff = 0;
constexpr int32_t kLampGreen = 1;
constexpr int32_t kLampYellow = 2;
constexpr int32_t kLampRed = 3;

// What holds a green light: objects, vehicles and persons are asked for,
// only a vehicle counts.
constexpr int32_t kAreaQueryMask = kActorObject | kActorVehicle | kActorPerson;

// Looks up and does not create. The pointer leads into the scene's own map, so a write through it,
// such as to mCurrentLight, changes the group for every light in it. Null means no scene or no
// such group.
TrafficLightGroup* FindGroup(int32_t number)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    EScene::TrafficLightGroupMap::Node* node = scene->GetTrafficLightGroups().Find(number);
    return node != nullptr ? &node->mValue : nullptr;
}

} // namespace

// Takes everything from the name: traffic_2_1_15 gives group 2, index 1, 15 seconds, the area
// traffic_2_1 and a green start. A name that does not fit leaves the traffic fields as they were.
void EGenericObject::InitTrafficLight()
{
    if (RunningGame() == nullptr)
        return;
    // 1. the name in lower case, with the prefix
    BLString name = GetNameA();
    name.ToLower();
    const char* text = name.GetText();
    if (text == nullptr || std::strncmp(text, "traffic_", 8) != 0)
        return;
    // 2. group, index and duration
    int32_t group = 0;
    int32_t index = 0;
    int32_t duration = 0;
    // The %i format also takes hex and octal: traffic_010_1_20 lands in group 8, and its area is
    // then looked up as traffic_8_1. A part such as 08 stops the scan at the 8, so fewer than
    // three values are read and the light is not set up.
    if (std::sscanf(text, "traffic_%i_%i_%i", &group, &index, &duration) != 3)
        return;
    // 3. the light's own values
    mTrafficDuration = static_cast<float>(duration);
    mTrafficGroup = group;
    mTrafficIndex = index;
    // 4. a lone light blinks and rules no area
    if (group == 0)
    {
        mTrafficState = kStateBlinking;
        SetTrafficLamps(kLampYellow);
        mTrafficBlinkOn = true;
        mTrafficTimer = kTrafficBlinkSeconds;
        return;
    }
    // 5. the first of the group starts green, the others red
    const bool first = index == 1;
    mTrafficState = first ? kStateGreen : kStateRed;
    SetTrafficLamps(first ? kLampGreen : kLampRed);
    // 6. the area
    EScene* scene = EScene::GetInstance();
    BLString areaName;
    areaName.Format("traffic_%i_%i", group, index);
    // Without an area the light's own update does not step it on, but it still joins the group
    // below and can be given green from there.
    mTrafficArea = scene != nullptr ? scene->FindVirtualObjectByName(areaName.GetText()) : nullptr;
    if (mTrafficArea != nullptr)
        SetTrafficAreaTerrain(first ? kTrafficTerrainOpen : kTrafficTerrainClosed);
    else
        ConsolePrintf("No virtual object with name %S found for traffic light", areaName.ToWide().GetText());
    // 7. the first phase lasts the light's duration
    mTrafficTimer = mTrafficDuration;
    // 8. the group; the scene's groups hold plain objects
    EObject* self = EActor::AsObject(this);
    if (scene == nullptr || self == nullptr)
        return;
    if (TrafficLightGroup* existing = FindGroup(group))
    {
        // The first light to claim an index keeps it. A second one with the same number has its
        // lamps and timer but gets no place in the group.
        if (existing->mLights.Find(index) == nullptr)
            existing->mLights.Insert(index, self);
        return;
    }
    // Whichever light of a group is set up first creates it, so the lights may come in any order.
    BLMapTree<int32_t, EObject*> lights;
    lights.Insert(index, self);
    scene->GetOrCreateTrafficLightGroup(group, lights, 1);
}

void EGenericObject::UpdateTrafficLight()
{
    // 1. clients only blink; the other states come with the server's delta
    if (InReplicaGame())
    {
        UpdateTrafficBlink();
        return;
    }
    // 2. a light without its area never changes phase
    if (mTrafficArea == nullptr && mTrafficState != kStateBlinking)
        return;
    // 3. the phase runs down by the tick's time
    mTrafficTimer -= TickSeconds();
    if (mTrafficTimer >= 0.0f)
        return;
    // 4. the phase is over: step to the next one
    switch (mTrafficState)
    {
    case kStateGreen:
    {
        // a vehicle standing in the area keeps the light green; it asks
        // again in the next update
        mTrafficArea->CollectInside(kAreaQueryMask);
        for (const EActor* actor : mTrafficArea->GetInside())
        {
            if (actor != nullptr && actor->GetType() == kActorVehicle)
                return;
        }
        mTrafficState = kStateYellow;
        SetTrafficLamps(kLampYellow);
        // The area closes with yellow already, so the step to red has no terrain to change.
        SetTrafficAreaTerrain(kTrafficTerrainClosed);
        mTrafficTimer = kTrafficYellowSeconds;
        break;
    }
    case kStateYellow:
    {
        // This light turns red before the handover because the next light may be itself: in a
        // group of one, 1 becomes 2, wraps to 1, and the green set below has to come last.
        mTrafficState = kStateRed;
        SetTrafficLamps(kLampRed);
        mTrafficTimer = mTrafficDuration;
        TrafficLightGroup* group = FindGroup(mTrafficGroup);
        if (group == nullptr)
            break;
        int32_t next = group->mCurrentLight + 1;
        // Indexes are taken to run from 1 to the count without gaps: with three lights, 3 becomes
        // 4 and wraps to 1. With only lights 1 and 3, the step after 1 looks for 2, finds none,
        // and mCurrentLight goes back to this light's index.
        if (next > static_cast<int32_t>(group->mLights.GetCount()))
            next = 1;
        group->mCurrentLight = next;
        if (EObject* light = group->mLights.FindValue(next))
            light->SetTrafficGreen();
        else
            group->mCurrentLight = mTrafficIndex;
        break;
    }
    case kStateRed:
        SetTrafficGreen();
        break;
    case kStateBlinking:
        mTrafficBlinkOn = !mTrafficBlinkOn;
        SetTrafficLamps(mTrafficBlinkOn ? kLampYellow : kLampOff);
        mTrafficTimer = kTrafficBlinkSeconds;
        break;
    default:
        break;
    }
}

// The timer falls in any state, but only a blinking light toggles its lamp and restarts the timer.
void EGenericObject::UpdateTrafficBlink()
{
    mTrafficTimer -= TickSeconds();
    if (mTrafficTimer >= 0.0f || mTrafficState != kStateBlinking)
        return;
    mTrafficBlinkOn = !mTrafficBlinkOn;
    SetTrafficLamps(mTrafficBlinkOn ? kLampYellow : kLampOff);
    mTrafficTimer = kTrafficBlinkSeconds;
}

// Used by the light's own update, by another light handing over and by the group switch. It leaves
// mCurrentLight alone, so a caller that works on the group has to keep that in step.
void EGenericObject::SetTrafficGreen()
{
    mTrafficState = kStateGreen;
    SetTrafficLamps(kLampGreen);
    SetTrafficAreaTerrain(kTrafficTerrainOpen);
    mTrafficTimer = mTrafficDuration;
}

void EGenericObject::SetTrafficRed()
{
    mTrafficState = kStateRed;
    SetTrafficLamps(kLampRed);
    SetTrafficAreaTerrain(kTrafficTerrainClosed);
    mTrafficTimer = mTrafficDuration;
}

// The lamp and mTrafficBlinkOn are set as a pair, so the next toggle turns the lamp off. The area
// opens as it does for green.
void EGenericObject::SetTrafficBlinking()
{
    mTrafficState = kStateBlinking;
    SetTrafficLamps(kLampYellow);
    mTrafficBlinkOn = true;
    mTrafficTimer = kTrafficBlinkSeconds;
    SetTrafficAreaTerrain(kTrafficTerrainOpen);
}

void EGenericObject::SetTrafficAreaTerrain(const char* terrain)
{
    if (mTrafficArea == nullptr)
        return;
    // The router is told after the area has its new terrain, so that it works with the new one.
    mTrafficArea->SetTerrainType(BLString(terrain));
    if (ERouteFinder* router = ERouteFinder::GetInstance())
        router->UpdateObjectTerrain(mTrafficArea);
}

// Any member can switch its whole group. InitTrafficLight registers no group 0, so a lone light
// finds no group through it.
void EGenericObject::SwitchTrafficLightGroup(bool blinking, bool setUsable)
{
    TrafficLightGroup* group = FindGroup(mTrafficGroup);
    if (group == nullptr)
        return;
    constexpr uint32_t kUsable = 0x4;
    for (auto* node = group->mLights.First(); node != nullptr; node = group->mLights.Next(node))
    {
        EObject* light = node->mValue;
        if (light == nullptr)
            continue;
        if (blinking)
            light->SetTrafficBlinking();
        else
            light->SetTrafficRed();
        if (setUsable)
        {
            if (blinking)
                light->SetFlags(kUsable);
            else
                light->ClearFlags(kUsable);
        }
    }
    if (blinking)
        return;
    // The loop has left the lights red, so giving green to light 1 starts the round afresh,
    // wherever it stood before the blinking.
    if (EObject* first = group->mLights.FindValue(1))
        first->SetTrafficGreen();
    group->mCurrentLight = 1;
}

// ---- Light-type queries and setters ----

void EGenericObject::SetTrafficLamps(int32_t lamp)
{
    for (const auto& light : mLights)
    {
        // A null light counts as type 0 and so falls outside 5 to 7, the types that take a traffic
        // lamp.
        const int32_t type = light != nullptr ? light->GetLightType() : 0;
        if (type >= 5 && type <= 7)
            light->SetLamp(lamp);
    }
}

// One lit blue light is enough; the search goes on past blue lights that are off.
bool EGenericObject::IsBlueLightOn() const
{
    for (const auto& light : mLights)
    {
        if (light != nullptr && light->GetLightType() == kLightTypeBlue &&
            light->GetTypeSwitch(kLightTypeBlue))
            return true;
    }
    return false;
}

bool EGenericObject::IsBrakeLightOn() const
{
    for (const auto& light : mLights)
    {
        if (light != nullptr && light->GetLightType() == kLightTypeBrake &&
            light->GetTypeSwitch(kLightTypeBrake))
            return true;
    }
    return false;
}

// The first light of this type decides, even when it is off and a later one is on.
bool EGenericObject::GetType4LightState() const
{
    for (const auto& light : mLights)
    {
        if (light != nullptr && light->GetLightType() == kLightTypeSpecial)
            return light->GetTypeSwitch(kLightTypeSpecial);
    }
    return false;
}

void EGenericObject::SetType8And9LightValue(int32_t value)
{
    for (const auto& light : mLights)
    {
        const int32_t type = light != nullptr ? light->GetLightType() : 0;
        if (type == 8 || type == 9)
            light->SetBlinkValue(value);
    }
}

// Reads the first light of type 8 or 9, which is enough once SetType8And9LightValue has given them
// all one value. A 0 can also mean that there is no such light.
int32_t EGenericObject::GetType8And9LightValue() const
{
    for (const auto& light : mLights)
    {
        const int32_t type = light != nullptr ? light->GetLightType() : 0;
        if (type == 8 || type == 9)
            return light->GetBlinkValue();
    }
    return 0;
}
