// The destruction marker's base (its cycle, the on-screen test and the area
// queries) and the freeplay controller's marker queue with its save record.

#include "game/freeplay/EDestructionMarker.h"

#include "game/controller/GameQueries.h"
#include "game/freeplay/EDestructionMarkerTypes.h"
#include "game/freeplay/EFreeplay.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitCamera.h"
#include "render/CoreTime.h"
#include "render/RenderUtil.h"

#include <vector>

namespace
{

// The walk ends at the first actor that meets the rule. Without a route finder the answer is
// false, the same as for an empty box.
template <typename Rule>
bool AnyInBox(const kit::Vector& minimum, const kit::Vector& maximum, Rule rule)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return false;
    std::vector<EActor*> found;
    finder->QueryBox(minimum, maximum, found, 0);
    for (EActor* actor : found)
    {
        if (actor != nullptr && rule(*actor))
            return true;
    }
    return false;
}

bool IsPersonOrVehicle(EActor& actor)
{
    return actor.GetType() == kActorPerson || actor.GetType() == kActorVehicle;
}

bool IsBurnable(EActor& actor)
{
    const int32_t type = actor.GetType();
    return type == kActorObject || type == kActorHouse || type == kActorOpenHouse;
}

// A player camera looks at the point (network games only).
bool NearPlayerCamera(const kit::Vector& point)
{
    // Outside a network game this is false, and IsOnScreen then rests on the projection alone.
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsNetworkGameType(game->GetGameType()) && game->IsNearAnyPlayerCamera(point);
}

} // namespace

// ---- The marker ----

EDestructionMarker::EDestructionMarker(const kit::Vector& position, int32_t objectId, int32_t type,
                                       float radius)
    : mPosition(position.x, position.y, position.z, 1.0f), mObjectId(objectId), mRadius(radius), mType(type)
{
    // Both times start equal, so the span of visibility counts from creation until MayAct first
    // finds the place off screen.
    mCreationTime = Now();
    mVisibleSince = mCreationTime;
}

float EDestructionMarker::Now()
{
    return GetCoreTime();
}

const FreeplayCleanup& EDestructionMarker::Cleanup()
{
    // The static defaults outlive the call, so a reference to them can be returned when no
    // freeplay runs.
    static const FreeplayCleanup kDefaults;
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetCleanup() : kDefaults;
}

float EDestructionMarker::Meters(float meters)
{
    return RenderUtil::GetInstance()->MetersToWorldUnits(meters);
}

bool EDestructionMarker::SerializeTo(EArchive* archive)
{
    // The order of these writes is the save format; SerializeFrom has to read the same fields in
    // the same order.
    archive->WriteFloat(mCreationTime);
    saverecord::WriteVector(archive, mPosition);
    archive->WriteFloat(mRadius);
    archive->WriteInt(mObjectId);
    archive->WriteFloat(mVisibleSince);
    archive->WriteFloat(mLastCheck);
    archive->WriteInt(mType);
    return true;
}

bool EDestructionMarker::SerializeFrom(EArchive* archive)
{
    // The values go straight into the fields and success is asked once at the end. After a failure
    // the marker may be half filled, and the loader drops it.
    saverecord::Reader in(archive);
    in.Float(mCreationTime);
    in.Vector(mPosition);
    in.Float(mRadius);
    in.Int(mObjectId);
    in.Float(mVisibleSince);
    in.Float(mLastCheck);
    in.Int(mType);
    return in.Ok();
}

// Visibility is noticed only when this runs. Each call that finds the place off screen moves
// mVisibleSince forward, so only an unbroken run of on-screen calls adds up. With mWaitMax 60 and
// mVisibleSince 100, a marker on screen waits at 130 and may act at 160.
int32_t EDestructionMarker::MayAct()
{
    const float now = Now();
    if (!IsOnScreen())
    {
        mVisibleSince = now;
        return kGo;
    }
    return now - mVisibleSince >= Cleanup().mWaitMax ? kGo : kWait;
}

// Not virtual and with one wait for all types: ProcessDestructionMarkers relies on that when it
// stops at the first marker that isn't due.
bool EDestructionMarker::IsDue() const
{
    return Now() - mCreationTime >= Cleanup().mWaitMin;
}

int32_t EDestructionMarker::Check()
{
    const int32_t mayAct = MayAct();
    if (mayAct != kGo)
        return mayAct;
    const float now = Now();
    // Only a real question to the condition sets mLastCheck, so time spent waiting on screen
    // doesn't use up the interval. Asked at 200, the condition is skipped at 205 and asked again
    // at 210.
    if (now - mLastCheck < kCheckInterval)
        return kWait;
    mLastCheck = now;
    return CheckCondition();
}

void EDestructionMarker::Restart()
{
    // The marker waits the full mWaitMin again, and the condition's interval is cleared with it.
    // Position, object, radius and type stay.
    mCreationTime = Now();
    mVisibleSince = mCreationTime;
    mLastCheck = 0.0f;
}

bool EDestructionMarker::IsOnScreen() const
{
    const kit::RenderContext& context = kit::GetMainRenderContext();
    // Zero, the constructor's default, means a marker without an extent: its single point is
    // tested.
    if (mRadius == 0.0f)
    {
        if (NearPlayerCamera(mPosition))
            return true;
        float x = 0.0f;
        float y = 0.0f;
        if (!context.Project2D(mPosition, x, y))
            return false;
        int32_t width = 0;
        int32_t height = 0;
        context.GetSize(width, height);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // The screen counts with a margin of a fifth on each side, so nothing changes just beyond
        // the edge. At a width of 1000, x may run from -200 to 1200.
        return x >= -0.2f * w && x <= 1.2f * w && y >= -0.2f * h && y <= 1.2f * h;
    }
    // The ends of a cross around the position, at its own height: a radius of 100 puts them 140
    // away in x and in y.
    const float d = mRadius + kExtentMargin;
    const kit::Vector points[4] = {
        kit::Vector(mPosition.x - d, mPosition.y, mPosition.z, 1.0f),
        kit::Vector(mPosition.x + d, mPosition.y, mPosition.z, 1.0f),
        kit::Vector(mPosition.x, mPosition.y + d, mPosition.z, 1.0f),
        kit::Vector(mPosition.x, mPosition.y - d, mPosition.z, 1.0f),
    };
    for (const kit::Vector& point : points)
    {
        if (NearPlayerCamera(point))
            return true;
    }
    // One point that projects is enough; x and y aren't compared with the screen size here, unlike
    // for a marker without radius.
    for (const kit::Vector& point : points)
    {
        float x = 0.0f;
        float y = 0.0f;
        if (context.Project2D(point, x, y))
            return true;
    }
    return false;
}

// The loader fills the new marker from its record afterwards. A type without a case here gives
// null, and SerializeMarkersFrom then refuses the whole queue, so a new type needs its case before
// it is saved.
std::unique_ptr<EDestructionMarker> EDestructionMarker::Create(int32_t type)
{
    switch (type)
    {
    case kChoppedTree:
        return std::make_unique<EDestructionMarkerChoppedTree>();
    case kKilledPerson:
        return std::make_unique<EDestructionMarkerKilledPerson>();
    case kDeleteObject:
        return std::make_unique<EDestructionMarkerDeleteObject>();
    case kDeleteWreck:
        return std::make_unique<EDestructionMarkerDeleteWreck>();
    case kUnburnObject:
        return std::make_unique<EDestructionMarkerUnburnObject>();
    case kRestorePosition:
        return std::make_unique<EDestructionMarkerRestorePosition>();
    case kSliceableCar:
        return std::make_unique<EDestructionMarkerSliceableCar>();
    case kHideObject:
        return std::make_unique<EDestructionMarkerHideObject>();
    case kDrainLiquid:
        return std::make_unique<EDestructionMarkerDrainLiquid>();
    case kRespawnPerson:
        return std::make_unique<EDestructionMarkerRespawnPerson>();
    case kShowObject:
        return std::make_unique<EDestructionMarkerShowObject>();
    case kRemoveNamedObjects:
        return std::make_unique<EDestructionMarkerRemoveNamedObjects>();
    case kFreeVirtualObject:
        return std::make_unique<EDestructionMarkerFreeVirtualObject>();
    default:
        return nullptr;
    }
}

// ---- Area queries ----

bool EDestructionMarker::AnyUnitInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum,
                    [](EActor& actor)
                    {
                        // The cast may give null, so the object is tested before it is asked
                        // whether it takes commands.
                        const EGenericObject* object = EActor::AsGenericObject(&actor);
                        return IsPersonOrVehicle(actor) && object != nullptr && object->IsCommandable();
                    });
}

bool EDestructionMarker::AnyPersonOrVehicleInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum, IsPersonOrVehicle);
}

bool EDestructionMarker::AnyInjuredPersonInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum,
                    [](EActor& actor)
                    {
                        const EPerson* person = EActor::AsPerson(&actor);
                        // The comparison relies on the order of the life states: each one from
                        // kPersonInjured up counts. A carrier of -1 means that nobody carries the
                        // person.
                        return person != nullptr && person->mLifeState >= kPersonInjured &&
                               !person->IsInVehicle() && person->GetCarrierId() == -1;
                    });
}

bool EDestructionMarker::AnyDrivenVehicleInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum,
                    [](EActor& actor)
                    {
                        const EVehicle* vehicle = EActor::AsVehicle(&actor);
                        return vehicle != nullptr && vehicle->HasLinkedObjectName();
                    });
}

bool EDestructionMarker::AnyBurningObjectInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum, [](EActor& actor) { return IsBurnable(actor) && actor.IsBurning(); });
}

bool EDestructionMarker::AnyBurningOrBurntObjectInBox(const kit::Vector& minimum, const kit::Vector& maximum)
{
    return AnyInBox(minimum, maximum,
                    [](EActor& actor)
                    {
                        if (!IsBurnable(actor))
                            return false;
                        // A burning object counts at once; the burn stage is asked only for one
                        // that doesn't burn.
                        if (actor.IsBurning())
                            return true;
                        const EGenericObject* object = EActor::AsGenericObject(&actor);
                        return object != nullptr && object->GetBurnStage() == 4;
                    });
}

// ---- The controller's queue ----

void EFreeplay::AddDestructionMarker(std::unique_ptr<EDestructionMarker> marker)
{
    // While markers are disabled the marker is dropped: the parameter owns it and deletes it on
    // return. New markers go to the end, which keeps the queue in order of creation.
    if (marker != nullptr && mMarkersEnabled)
        mMarkers.push_back(std::move(marker));
}

void EFreeplay::ProcessDestructionMarkers()
{
    // a marker that restarts goes behind the others; the walk takes each
    // marker of the queue as it was at most once
    size_t left = mMarkers.size();
    // The count taken at the start bounds the walk. If the first of three markers adds a fourth
    // while it acts, the walk still ends after the third and the new one waits for the next call.
    for (auto it = mMarkers.begin(); left > 0 && it != mMarkers.end(); --left)
    {
        EDestructionMarker* marker = it->get();
        // Creation times rise along the queue, so nothing behind this marker is due either. With
        // times 10, 20 and 30, mWaitMin 15 and now 32, only the first is looked at further.
        if (!marker->IsDue())
            break;
        const int32_t answer = marker->Check();
        if (answer == EDestructionMarker::kGo)
        {
            // The marker leaves the queue before it acts, so HasRemovingMarker no longer finds it
            // during Execute, and it is deleted at the end of this block. Markers appended by
            // Execute leave the iterator valid; the one it now points to must not be removed
            // there.
            const std::unique_ptr<EDestructionMarker> done = std::move(*it);
            it = mMarkers.erase(it);
            done->Execute();
        }
        else if (answer == EDestructionMarker::kRequeue)
        {
            marker->Restart();
            // The successor is taken before the move, since afterwards the iterator stands at the
            // end of the list. For a marker that is already last this is end(), and the walk
            // stops.
            const auto next = std::next(it);
            mMarkers.splice(mMarkers.end(), mMarkers, it);
            it = next;
        }
        else
        {
            ++it;
        }
    }
}

void EFreeplay::ClearDestructionMarkers()
{
    mMarkers.clear();
}

bool EFreeplay::HasRemovingMarker(int32_t objectId, int32_t alsoType) const
{
    for (const auto& marker : mMarkers)
    {
        // A marker counts if its action removes the object, or if it has the one further type the
        // caller names.
        if (marker->GetObjectId() == objectId && (marker->RemovesObject() || marker->GetType() == alsoType))
            return true;
    }
    return false;
}

bool EFreeplay::SerializeMarkersTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    archive->WriteInt(static_cast<int32_t>(mMarkers.size()));
    for (const auto& marker : mMarkers)
    {
        // The type stands before each record because the loader must know which class to create
        // before it can read the rest.
        archive->WriteInt(marker->GetType());
        if (!marker->SerializeTo(archive))
            return false;
    }
    return true;
}

// All or nothing: the markers are collected in a local list first, and a failure on the way leaves
// the queue as it was.
bool EFreeplay::SerializeMarkersFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const char* const where = "EFreeplay::SerializeFrom";
    saverecord::Reader in(archive);
    int32_t count = 0;
    // every entry holds its type and the base record at least
    in.IntCountOf(count, 32);
    if (!in.Ok())
        return false;
    std::vector<std::unique_ptr<EDestructionMarker>> loaded;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t type = -1;
        in.Int(type);
        if (!in.Ok())
            return false;
        // The marker then reads its own part from the same archive, so the position has to be
        // exactly behind the type.
        std::unique_ptr<EDestructionMarker> marker = EDestructionMarker::Create(type);
        if (marker == nullptr)
        {
            ConsolePrintf("%s: unknown destruction marker type found", where);
            return false;
        }
        // the record names its type once more: another one is damage
        if (!marker->SerializeFrom(archive) || marker->GetType() != type)
            return false;
        loaded.push_back(std::move(marker));
    }
    // Appended in saved order behind any markers already queued; the queue isn't cleared here.
    // With markers disabled they are all dropped and the result is still true.
    for (auto& marker : loaded)
        AddDestructionMarker(std::move(marker));
    return true;
}
