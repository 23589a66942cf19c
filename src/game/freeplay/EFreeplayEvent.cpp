/*
 * Keeps the settings, run state and save record that the freeplay incidents share, and offers them
 * position, prototype and person tests. Settings come from XML through LoadParameters, and Prepare
 * then derives the area that IsPositionAllowed tests against. A run begins with
 * AssignRunningNumber and ends in Finish, which hands the incident to the controller before it
 * clears the number and countdown. SerializeTo and SerializeFrom depend on one common field order,
 * and SerializeFromWithTail uses both to undo a half-read record.
 */
#include "game/freeplay/EFreeplayEvent.h"

#include "game/freeplay/EFreeplay.h"
#include "game/map/EPolygon.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterEnvironment.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EMemoryArchive.h"

#include <vector>

namespace
{

// the margin kept between an incident's area and the map's bounds
constexpr float kAreaMargin = 1000.0f;

// Each colour or variant needs an entry of its own, because PrototypeNamed compares against full
// names: "Civil Man 01" does not stand for "Civil Man 01 Blue".
constexpr const char16_t* kCivilianPrototypes[] = {
    u"Civil Docker 01",       u"Civil Man 01",       u"Civil Man 01 Blue",    u"Civil Man 01 White",
    u"Civil Man 01 White 2",  u"Civil Man 02 Blue",  u"Civil Man 02 Silver",  u"Civil Man 03 Green",
    u"Civil Man 03 Grey",     u"Civil Man 03 Red",   u"Civil Man 04",         u"Civil Sailor",
    u"Civil Ski 01",          u"Civil Ski 02a",      u"Civil Ski 02b",        u"Civil Woman 03 Blue",
    u"Civil Woman 03 Grey",   u"Civil Woman 03 Red", u"Civil Woman 03 White", u"Civil Woman 06 Red",
    u"Civil Woman 06 Yellow", u"Civil Worker 01",    u"Street Racer 01",      u"Street Racer 02",
    u"Street Racer 03",       u"Civil Minister",     u"Civil Woman 02 Red"};
// The two soldier prototypes count as gangsters too.
constexpr const char16_t* kGangsterPrototypes[] = {u"Gangster 02",  u"Gangster 03",  u"Gangster 04a",
                                                   u"Gangster 04b", u"Gangster 04c", u"Soldier 01",
                                                   u"Soldier 02"};
constexpr const char16_t* kDogPrototypes[] = {u"Dog 01"};

// Taking the array by reference lets the compiler deduce N, so a list can grow without a count to
// maintain. A plain pointer parameter would lose the length.
template <size_t N>
bool PrototypeNamed(const EGenericObject* object, const char16_t* const (&names)[N])
{
    // A null object and an object without a prototype both answer false, so callers need no test
    // of their own.
    const EPrototype* prototype = object != nullptr ? object->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return false;
    for (const char16_t* name : names)
    {
        if (prototype->GetName().EqualsNoCase(name))
            return true;
    }
    return false;
}

// The attribute "value" of the first child element named key; null when
// either is missing.
const char16_t* ParameterValue(const BLXmlElement* element, const char* key)
{
    // A null element is accepted here, which is why LoadParameters can run with no element and
    // still apply its defaults.
    const BLXmlElement* child = element != nullptr ? element->FirstChildElement(key) : nullptr;
    return child != nullptr ? child->Attribute("value") : nullptr;
}

} // namespace

EFreeplayEvent::EFreeplayEvent(const BLWString& className) : mClassName(className) {}

// ---- Parameters ----

bool EFreeplayEvent::ReadIntParameter(const BLXmlElement* element, const char* key, int32_t& out)
{
    const char16_t* value = ParameterValue(element, key);
    if (value == nullptr)
        return false;
    // Presence of the attribute alone decides the answer; whatever BLWtoi makes of the text is
    // stored and reported as read.
    out = BLWtoi(value);
    return true;
}

bool EFreeplayEvent::ReadFloatParameter(const BLXmlElement* element, const char* key, float& out)
{
    const char16_t* value = ParameterValue(element, key);
    if (value == nullptr)
        return false;
    out = static_cast<float>(BLWtof(value));
    return true;
}

bool EFreeplayEvent::ReadBoolParameter(const BLXmlElement* element, const char* key, bool& out)
{
    // Reading into a local keeps out untouched when the key is missing. A value of 1 or 2 gives
    // true, 0 or -1 gives false.
    int32_t value = 0;
    if (!ReadIntParameter(element, key, value))
        return false;
    out = value > 0;
    return true;
}

bool EFreeplayEvent::ReadTextParameter(const BLXmlElement* element, const char* key, BLWString& out)
{
    const char16_t* value = ParameterValue(element, key);
    if (value == nullptr)
        return false;
    // An attribute that is present but empty still counts as read and replaces the old text with
    // an empty one.
    out = BLWString(value);
    return true;
}

bool EFreeplayEvent::LoadParameters(const BLXmlElement* element, bool reset)
{
    // each key in turn: the default first (with reset), then the file's
    // value; without reset a missing key keeps what an earlier file set
    if (reset)
        mEnabled = false;
    // The local records that the key was there, not what it said: "Enabled" with value 0 leaves
    // mEnabled false but enabled true.
    const bool enabled = ReadBoolParameter(element, "Enabled", mEnabled);
    if (reset)
        mMayAppearAsFirstEvent = false;
    ReadBoolParameter(element, "MayAppearAsFirstEvent", mMayAppearAsFirstEvent);
    if (reset)
        mAverageFrequency = 10.0f;
    const bool frequency = ReadFloatParameter(element, "AverageFrequency", mAverageFrequency);
    if (reset)
        mWorth = 10.0f;
    const bool worth = ReadFloatParameter(element, "Worth", mWorth);
    if (reset)
        mResolveValue = 10000;
    ReadIntParameter(element, "ResolveValue", mResolveValue);
    if (reset)
        mSupervisorStart = BLWString();
    ReadTextParameter(element, "SupervisorStart", mSupervisorStart);
    if (reset)
        mSupervisorFinish = BLWString();
    ReadTextParameter(element, "SupervisorFinish", mSupervisorFinish);
    if (reset)
        mRepeatOffset = 0.0f;
    ReadFloatParameter(element, "MinDurationBetweenEventsOffset", mRepeatOffset);
    // A false answer undoes nothing. If a later file holds only "Worth" and reset is off, the new
    // worth is kept although the result is false.
    return enabled && frequency && worth;
}

// ---- Area ----

void EFreeplayEvent::Prepare()
{
    // Without a scene the area stays as it was.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    // Bounds from 0 to 10000 on an axis give an area from 1000 to 9000. On an axis shorter than
    // 2000 the minimum ends up above the maximum, and IsPositionAllowed then refuses every point.
    const EPolygon& bounds = scene->GetEffectiveBounds();
    mAreaMin = bounds.GetBoundsMin();
    mAreaMax = bounds.GetBoundsMax();
    mAreaMin.x += kAreaMargin;
    mAreaMin.y += kAreaMargin;
    mAreaMax.x -= kAreaMargin;
    mAreaMax.y -= kAreaMargin;
}

bool EFreeplayEvent::IsPositionAllowed(const kit::Vector& point, bool missionArea) const
{
    // Until Prepare, SetArea or a loaded record fills the area, both corners are at the origin and
    // only x = 0, y = 0 passes.
    if (point.x < mAreaMin.x || point.x > mAreaMax.x)
        return false;
    if (point.y < mAreaMin.y || point.y > mAreaMax.y)
        return false;
    // inside an area box's ground outline the point must be inside the box
    // itself, height included (not on a roof or below a bridge deck)
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        // The two lookups are not compared with each other: any box that holds the point in 3D is
        // enough. Without a route finder this test is skipped.
        if (finder->FindContainmentAt(point) != nullptr &&
            finder->GetEnvironment().FindContainmentAt3D(point) == nullptr)
            return false;
    }
    if (!missionArea)
        return true;
    const EFreeplay* freeplay = EFreeplay::GetController();
    // With no controller there is no mission area to ask, so the point is accepted.
    return freeplay == nullptr || freeplay->IsInMissionArea(point.x, point.y);
}

// ---- Bookkeeping ----

int32_t EFreeplayEvent::AssignRunningNumber()
{
    if (mActive)
        return 0;
    // Set before the number is looked at, so an incident that already holds one also becomes
    // active. With number 7 preset, the call activates it, returns 0 and leaves the controller's
    // counter alone.
    mActive = true;
    if (mRunningNumber >= 0)
        return 0;
    // without a controller there is no counter: the incident runs without
    // a number
    EFreeplay* freeplay = EFreeplay::GetController();
    // The incident is already active at this point, so Finish will still end it normally.
    if (freeplay == nullptr)
        return -1;
    mRunningNumber = freeplay->TakeRunningNumber();
    return mRunningNumber;
}

void EFreeplayEvent::RecordOutcome(bool started)
{
    // The mark takes precedence over started and is used up by one call. After MarkSelfBooked,
    // RecordOutcome(false) adds a self-booked count; the next RecordOutcome(false) adds an
    // attempt.
    if (mSelfBooked)
    {
        mSelfBooked = false;
        ++mSelfBookedCount;
    }
    else if (started)
    {
        ++mStartedCount;
    }
    else
    {
        ++mAttemptCount;
    }
}

void EFreeplayEvent::Finish(bool solved, bool announce)
{
    // Cleared ahead of the active test, because an incident can be scheduled without having become
    // active.
    mScheduledStart = false;
    if (!mActive)
        return;
    // Cleared before the controller is called, so a nested Finish during the booking returns early
    // instead of booking the end twice.
    mActive = false;
    // the controller reads the number, the countdown and the score while it
    // books the end
    if (EFreeplay* freeplay = EFreeplay::GetController())
        freeplay->FinishEvent(this, solved, announce);
    // Dropping the number makes the next AssignRunningNumber draw a new one. This happens even
    // when there is no controller.
    mRunningNumber = -1;
    mCountdown = -1.0f;
}

bool EFreeplayEvent::IsCivilianPrototype(const EGenericObject* object)
{
    return PrototypeNamed(object, kCivilianPrototypes);
}

bool EFreeplayEvent::IsGangsterPrototype(const EGenericObject* object)
{
    return PrototypeNamed(object, kGangsterPrototypes);
}

bool EFreeplayEvent::IsDogPrototype(const EGenericObject* object)
{
    return PrototypeNamed(object, kDogPrototypes);
}

// ---- Save record ----

bool EFreeplayEvent::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // Values are written without names, so their order is the format. A field added, removed or
    // moved here needs the same change in SerializeFrom, or every later value is read into the
    // wrong field.
    archive->WriteString(mTextId);
    archive->WriteString(mClassName);
    archive->WriteString(mSupervisorStart);
    archive->WriteString(mSupervisorFinish);
    saverecord::WriteVector(archive, mAreaMin);
    saverecord::WriteVector(archive, mAreaMax);
    archive->WriteBool(mEnabled);
    archive->WriteBool(mMayAppearAsFirstEvent);
    archive->WriteFloat(mAverageFrequency);
    archive->WriteInt(mStartedCount);
    archive->WriteInt(mAttemptCount);
    archive->WriteInt(mSelfBookedCount);
    archive->WriteBool(mSelfBooked);
    archive->WriteInt(mResolveValue);
    archive->WriteBool(mActive);
    archive->WriteInt(mRunningNumber);
    archive->WriteFloat(mWorth);
    archive->WriteBool(mScheduledStart);
    archive->WriteFloat(mRepeatOffset);
    archive->WriteFloat(mCountdown);
    archive->WriteBool(mRepeatKeyWithTextId);
    return true;
}

bool EFreeplayEvent::SerializeFromWithTail(EArchive* archive, const std::function<bool()>& readTail)
{
    if (archive == nullptr)
        return false;
    // the base takes its part at once: keep the present record so that a
    // short tail can put everything back
    EMemoryArchive before;
    // The qualified calls bypass virtual dispatch. An incident's override that calls this method
    // would otherwise be entered again from here.
    EFreeplayEvent::SerializeTo(&before);
    // On failure the base has changed nothing and has marked the archive, so there is nothing to
    // restore and readTail is not called.
    if (!EFreeplayEvent::SerializeFrom(archive))
        return false;
    // readTail runs with the new base fields already in place and may rely on them. It must hold a
    // callable, since an empty std::function throws when called.
    if (readTail())
        return true;
    EMemoryArchive again(*before.GetStream());
    EFreeplayEvent::SerializeFrom(&again);
    // The base part was read successfully, so the failure has to be marked on the caller's archive
    // here; the restore used a separate one.
    archive->MarkReadFailed();
    return false;
}

bool EFreeplayEvent::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    // read into a copy of the fields: a short or damaged record leaves the
    // incident as it was
    saverecord::Reader in(archive);
    BLWString textId;
    BLWString className;
    BLWString supervisorStart;
    BLWString supervisorFinish;
    kit::Vector areaMin = mAreaMin;
    kit::Vector areaMax = mAreaMax;
    bool enabled = false;
    bool firstEvent = false;
    float frequency = 0.0f;
    int32_t started = 0;
    int32_t attempts = 0;
    int32_t selfBookedCount = 0;
    bool selfBooked = false;
    int32_t resolveValue = 0;
    bool active = false;
    int32_t runningNumber = -1;
    float worth = 0.0f;
    bool scheduled = false;
    float repeatOffset = 0.0f;
    float countdown = -1.0f;
    bool repeatKeyWithTextId = false;
    // These reads follow the order of the writes in SerializeTo exactly.
    in.Text(textId);
    in.Text(className);
    in.Text(supervisorStart);
    in.Text(supervisorFinish);
    in.Vector(areaMin);
    in.Vector(areaMax);
    in.Bool(enabled);
    in.Bool(firstEvent);
    in.Float(frequency);
    in.Int(started);
    in.Int(attempts);
    in.Int(selfBookedCount);
    in.Bool(selfBooked);
    in.Int(resolveValue);
    in.Bool(active);
    in.Int(runningNumber);
    in.Float(worth);
    in.Bool(scheduled);
    in.Float(repeatOffset);
    in.Float(countdown);
    in.Bool(repeatKeyWithTextId);
    // One test covers all the reads above, and no member is assigned before it.
    if (!in.Ok())
    {
        archive->MarkReadFailed();
        return false;
    }
    mTextId = textId;
    mClassName = className;
    mSupervisorStart = supervisorStart;
    mSupervisorFinish = supervisorFinish;
    // the fourth component is not stored
    mAreaMin = kit::Vector(areaMin.x, areaMin.y, areaMin.z, mAreaMin.w);
    mAreaMax = kit::Vector(areaMax.x, areaMax.y, areaMax.z, mAreaMax.w);
    mEnabled = enabled;
    mMayAppearAsFirstEvent = firstEvent;
    mAverageFrequency = frequency;
    mStartedCount = started;
    mAttemptCount = attempts;
    mSelfBookedCount = selfBookedCount;
    mSelfBooked = selfBooked;
    mResolveValue = resolveValue;
    // The run state is restored by plain assignment, so loading an active incident draws no number
    // and books nothing with the controller.
    mActive = active;
    mRunningNumber = runningNumber;
    mWorth = worth;
    mScheduledStart = scheduled;
    mRepeatOffset = repeatOffset;
    mCountdown = countdown;
    mRepeatKeyWithTextId = repeatKeyWithTextId;
    return true;
}

// ---- Person search ----

EPerson* FindPersonNear(const EGenericObject* excluded, const kit::Vector& position, float radius,
                        int32_t roleType)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return nullptr;
    std::vector<EActor*> found;
    // Both corners share the position's z. Position (100, 200, 50) with radius 30 gives a box from
    // (70, 170, 50) to (130, 230, 50).
    finder->QueryBox(kit::Vector(position.x - radius, position.y - radius, position.z, 1.0f),
                     kit::Vector(position.x + radius, position.y + radius, position.z, 1.0f), found, 0);
    // The first match in query order wins, not the nearest: someone 25 away listed first is
    // returned before someone 5 away.
    for (EActor* actor : found)
    {
        if (actor == nullptr || actor == excluded || actor->GetType() != kActorPerson)
            continue;
        EPerson* person = EActor::AsPerson(actor);
        // An id of -1 means no vehicle or no carrier.
        if (person == nullptr || person->mLinkedVehicleId != -1 || person->GetCarrierId() != -1 ||
            person->mCarried != 0 || person->GetRoleType() != roleType)
            continue;
        // The box reaches further than the radius at its corners, and height counts here. With
        // radius 30, a person 28 away in both x and y is about 39.6 away and is passed over.
        if ((person->GetPosition() - position).Length() <= radius)
            return person;
    }
    return nullptr;
}
