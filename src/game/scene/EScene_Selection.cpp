// The four players' selections: adding with the in-game checks, the
// acknowledgement and the mission's veto, removing and clearing, the
// editor's undo of a cleared selection, and box selection on the screen.

#include "game/controller/Game.h"
#include "game/events/MPCommandEvents.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/scene/EVehiclePrototype.h"
#include "game/scene/EditorHooks.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EditorUndoHook.h"
#include "ge_baselib/BLLinePlane.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"
#include "platform/kit/KitCamera.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitModel.h"

#include <algorithm>
#include <cstdio>

namespace
{

// Keeps two records of a selection in step: a list of objects for each player slot, and a bit for
// that slot on the object itself. Adding, removing and clearing change both, then set
// mSelectionChanged and mark the highlight dirty. SendSelectionIfChanged later turns the flag into
// one event with the acting player's object IDs. The variants without a slot argument work on the
// acting player's slot. Box selection and the editor's undo add their objects through
// AddToSelectionOf, so its checks hold for them too.
constexpr uint32_t kFlagHidden = 0x2000;
constexpr uint32_t kFlagExcluded = 0x40000000;
// The top bit of 32 does not fit a signed int32_t, hence the unsigned type of these masks.
constexpr uint32_t kFlagBlocked = 0x80000000;
// The special function of the satellite vehicle, which adds its motor.
constexpr int32_t kFunctionSatellite = 201;
// Radio calls are numbered from the base slot plus this.
constexpr int32_t kRadioCallOffset = 4;
// %S takes the wide gender name and %02d pads the number to two digits. Slot number 3 plus the
// offset 4 gives call07.wav.
constexpr const char* kRadioCallFormat = "mod:Audio/FX/voices/speech/%S/call%02d.wav";
constexpr const char* kSatelliteSound = "mod:Audio/FX/Vehicles/lfk_sat_moving.wav";
constexpr const char* kSelectVoice = "select";

// Falls back to slot 0 when no game exists, so the selection still works on a valid list.
int32_t ActingSlot()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetActingPlayerIndex() : 0;
}

bool IsValidSlot(int32_t slot)
{
    return slot >= 0 && slot < EScene::kPlayerSlots;
}

void ReportSelectionChange()
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->SetHighlightDirty();
}

// In game: shown, not blocked or excluded, selectable, a person or a vehicle
// that is not a wreck.
bool IsSelectableInGame(EGenericObject* object)
{
    // One test for three flags: any of them set is enough to refuse. The object must not be null.
    if ((object->mFlags & (kFlagHidden | kFlagExcluded | kFlagBlocked)) != 0 || !object->mSelectable)
        return false;
    // A person needs no further test; the wreck test below concerns vehicles only.
    if (EActor::AsPerson(object) != nullptr)
        return true;
    const EVehicle* vehicle = EActor::AsVehicle(object);
    return vehicle != nullptr && vehicle->mDestroyed == 0;
}

// A squad person or squad vehicle, which the mission may refuse.
bool IsMissionVetoable(EGenericObject* object)
{
    // Persons are decided by their role alone. Objects that are neither person nor vehicle are not
    // put to the mission.
    if (const EPerson* person = EActor::AsPerson(object))
        return person->GetRoleType() == kPersonRoleSquad;
    const EVehicle* vehicle = EActor::AsVehicle(object);
    return vehicle != nullptr && !vehicle->IsCivilVehicle();
}

// The voice folder of the gender index (the person prototype's names).
BLWString GenderName(int32_t gender)
{
    return BLWString(VoiceGenderName(gender));
}

// The acknowledgement of the acting player's own unit.
void PlaySelectAcknowledgement(EGenericObject* object)
{
    EVoiceTable* voices = EVoiceTable::GetInstance();
    if (EPerson* person = EActor::AsPerson(object))
    {
        if (!person->IsCommandable())
            return;
        // The type number is checked before the static_cast, which itself checks nothing. With
        // another type or no prototype, gender and voice go on as -1.
        const EPrototype* prototype = person->GetPrototype();
        const EPersonPrototype* personPrototype = prototype != nullptr && prototype->GetType() == 1
                                                      ? static_cast<const EPersonPrototype*>(prototype)
                                                      : nullptr;
        if (voices != nullptr)
            voices->PlayVoice2D(
                kSelectVoice,
                GenderName(personPrototype != nullptr ? personPrototype->mGender : -1).ToNarrow(),
                personPrototype != nullptr ? personPrototype->mVoice : -1, person->GetWorldPosition());
        // A person is finished here, even when there is no voice table to play from.
        return;
    }
    EVehicle* vehicle = EActor::AsVehicle(object);
    if (vehicle == nullptr || vehicle->IsCivilVehicle() || !vehicle->IsCommandable())
        return;
    const EPrototype* prototype = vehicle->GetPrototype();
    const EVehiclePrototype* vehiclePrototype = prototype != nullptr && prototype->GetType() == 3
                                                    ? static_cast<const EVehiclePrototype*>(prototype)
                                                    : nullptr;
    const int32_t gender = vehiclePrototype != nullptr ? vehiclePrototype->mGender : -1;
    // The setting chooses between the numbered radio call and the voice table. Without a sound
    // system the radio call is dropped and the table is not tried instead.
    if (k7_voiceenabled.GetBool())
    {
        BLString path;
        path.Format(kRadioCallFormat, GenderName(gender).GetText(),
                    vehicle->GetSlotNumber() + kRadioCallOffset);
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2DLocal(BLWString(path.GetText()), false);
    }
    else if (voices != nullptr)
    {
        voices->PlayVoice2D(kSelectVoice, GenderName(gender).ToNarrow(),
                            vehiclePrototype != nullptr ? vehiclePrototype->mSound : -1,
                            vehicle->GetWorldPosition());
    }
    // Comes in addition to the voice, whichever of the two ways above was taken.
    if (vehicle->GetFunctionType() == kFunctionSatellite)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample2DLocal(BLWString(kSatelliteSound), false);
    }
}

// The editor's undo step of a cleared selection. It keeps identifiers, not
// pointers: the editor may delete an object while the step still waits in
// its history, and an object that is gone is simply not selected again.
class DeselectUndoStep : public EditorUndoRecord
{
public:
    explicit DeselectUndoStep(EScene& scene) : EditorUndoRecord("Deselect:"), mScene(scene)
    {
        // Copies the IDs of the current selection, so the step has to be created before the
        // selection is cleared.
        for (EGenericObject* object : scene.GetSelection())
            mObjects.push_back(object->GetId());
    }

    bool Undo() override
    {
        // Undo exchanges the stored IDs with the current selection. With 4 and 9 stored and
        // nothing selected, 4 and 9 become selected and the step holds an empty list, so the same
        // exchange serves as redo.
        mObjects = mScene.SwapSelectionForUndo(mObjects);
        return true;
    }
    bool Redo() override { return Undo(); }
    int32_t GetMemorySize() const override { return static_cast<int32_t>(mObjects.size()); }

private:
    // A reference, so the scene must outlive the steps that wait in the history.
    EScene& mScene;
    std::vector<int32_t> mObjects;
};

} // namespace

const EScene::Selection& EScene::GetSelection() const
{
    return GetSelectionOf(ActingSlot());
}

const EScene::Selection& EScene::GetSelectionOf(int32_t slot) const
{
    // Gives callers with an invalid slot an empty list that stays valid after the return, since
    // the result is a reference.
    static const Selection kNone;
    return IsValidSlot(slot) ? mSelections[slot] : kNone;
}

// Returns true only when the object was newly added. Null, an invalid slot, an object already
// selected, one not selectable and a veto all give false and change nothing.
bool EScene::AddToSelectionOf(int32_t slot, EGenericObject* object, bool playSound)
{
    if (object == nullptr || !IsValidSlot(slot) || object->IsSelectedBy(slot))
        return false;
    QOR::Game* game = QOR::Game::GetInstance();
    // Applies only with a running game. Without one, hidden or destroyed objects can be selected
    // too.
    if (game != nullptr && !IsSelectableInGame(object))
        return false;
    // The mission decides before anything sounds: a refused unit stays out
    // of the selection and silent, and the call says it was not selected,
    // so that a box selection hands its one acknowledgement to the next.
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    if (mission != nullptr && IsMissionVetoable(object) && !mission->CanSelect(object))
        return false;
    object->Select(slot);
    // Only the acting player hears the acknowledgement; additions to other slots stay silent.
    if (playSound && game != nullptr && slot == game->GetActingPlayerIndex())
        PlaySelectAcknowledgement(object);
    mSelections[slot].push_back(object);
    mSelectionChanged = true;
    if (game != nullptr)
        game->SetHighlightDirty();
    return true;
}

bool EScene::AddToSelection(EGenericObject* object, bool playSound)
{
    return AddToSelectionOf(ActingSlot(), object, playSound);
}

void EScene::RemoveFromSelectionOf(int32_t slot, EGenericObject* object)
{
    if (object == nullptr || !IsValidSlot(slot))
        return;
    Selection& list = mSelections[slot];
    // The list decides whether there is something to remove. An object not in it causes no change
    // and no message to the server.
    const auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return;
    object->Deselect(slot);
    list.erase(it);
    mSelectionChanged = true;
    ReportSelectionChange();
}

void EScene::RemoveFromSelection(EGenericObject* object)
{
    RemoveFromSelectionOf(ActingSlot(), object);
}

void EScene::DeselectAll(EGenericObject* object)
{
    // Slots that do not hold the object are passed over by the call without being reported as
    // changed.
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
        RemoveFromSelectionOf(slot, object);
}

void EScene::ClearSelectionOf(int32_t slot, bool withUndo)
{
    if (!IsValidSlot(slot))
        return;
    // Recorded before the loop below, because the step reads the selection when it is constructed.
    if (withUndo && IsEditorMode() && IsEditorRecordingUndo())
        RecordEditorUndo(new DeselectUndoStep(*this));
    // The bits are cleared directly. Calling RemoveFromSelectionOf here would erase from the list
    // while it is being walked.
    for (EGenericObject* object : mSelections[slot])
        object->Deselect(slot);
    mSelections[slot].clear();
    mSelectionChanged = true;
    ReportSelectionChange();
}

void EScene::ClearSelection(bool withUndo)
{
    ClearSelectionOf(ActingSlot(), withUndo);
}

// Replaces the acting player's selection by the given IDs and returns the IDs it held before,
// which the undo step stores for the way back.
std::vector<int32_t> EScene::SwapSelectionForUndo(const std::vector<int32_t>& objects)
{
    const int32_t slot = ActingSlot();
    std::vector<int32_t> current;
    for (EGenericObject* object : mSelections[slot])
        current.push_back(object->GetId());
    for (EGenericObject* object : mSelections[slot])
        object->Deselect(slot);
    mSelections[slot].clear();
    mSelectionChanged = true;
    ReportSelectionChange();
    for (int32_t id : objects)
    {
        // The ID is looked up anew, so an object deleted in the meantime is left out. The others
        // pass the usual checks and may be refused.
        if (EGenericObject* object = GetGenericObject(id))
            AddToSelectionOf(slot, object, true);
    }
    return current;
}

void EScene::KeepOwnSquadSelection()
{
    const int32_t slot = ActingSlot();
    // Works on a copy, since RemoveFromSelectionOf erases from the list itself.
    const Selection copy = mSelections[slot];
    const auto isOwnSquad = [slot](const EGenericObject* object)
    { return object->IsSquadUnit() && object->mOwner == slot; };
    // If the selection has no squad unit of this player, it stays as it is. One own unit with two
    // foreign ones is reduced to the own unit; three foreign ones all stay.
    if (std::none_of(copy.begin(), copy.end(), isOwnSquad))
        return;
    for (EGenericObject* object : copy)
    {
        if (!isOwnSquad(object))
            RemoveFromSelectionOf(slot, object);
    }
}

namespace
{

// Whether a segment a-b crosses one of the rectangle's sides.
bool CrossesRectangle(const double a[2], const double b[2], float left, float top, float right, float bottom)
{
    // The corners go round the rectangle, so neighbours in the array share a side, and the modulo
    // below joins corner 3 to corner 0. A segment wholly inside crosses no side and gives false.
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int32_t side = 0; side < 4; ++side)
    {
        double t = 0.0;
        double x = 0.0;
        double y = 0.0;
        if (IntersectSegments2D(a, b, corners[side], corners[(side + 1) % 4], &t, &x, &y))
            return true;
    }
    return false;
}

// Whether an edge of the object's collision box, on the screen, crosses the
// rectangle. A box that does not project (a corner behind the camera) does
// not count.
bool BoxCrossesRectangle(const kit::Entity& entity, float left, float top, float right, float bottom)
{
    const kit::Model* model = entity.GetModel();
    if (model == nullptr)
        return false;
    const kit::BoundingBox& box = model->GetCollisionBoundingBox();
    if (!box.IsValid())
        return false;
    const kit::RenderContext& context = kit::GetMainRenderContext();
    double screen[8][2] = {};
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks max or min on one axis: corner 5, binary 101, is max
        // x, min y, max z.
        const kit::Vector local((corner & 1) != 0 ? box.max.x : box.min.x,
                                (corner & 2) != 0 ? box.max.y : box.min.y,
                                (corner & 4) != 0 ? box.max.z : box.min.z);
        // Rotation first, then the position, which takes the corner from the model's space into
        // the world.
        const kit::Vector world = entity.GetRotationMatrix() * local + entity.GetPosition();
        float x = 0.0f;
        float y = 0.0f;
        if (!context.Project2D(world, x, y))
            return false;
        screen[corner][0] = x;
        screen[corner][1] = y;
    }
    // the 12 edges join corners that differ in one bit
    for (int32_t from = 0; from < 8; ++from)
    {
        for (int32_t bit = 1; bit < 8; bit <<= 1)
        {
            const int32_t to = from | bit;
            // A bit already set in from would join the corner to itself. Leaving those out visits
            // each edge once: corner 1 goes to 3 and 5, corner 7 to none.
            if (to != from && CrossesRectangle(screen[from], screen[to], left, top, right, bottom))
                return true;
        }
    }
    return false;
}

} // namespace

// Adds what lies in the rectangle to the acting player's selection without clearing it first. The
// result tells whether something in the rectangle was selected before, not whether something was
// added.
bool EScene::SelectInRectangle(float x1, float y1, float x2, float y2)
{
    // The corners may come in any order, as the box can be drawn in any direction.
    const float left = std::min(x1, x2);
    const float right = std::max(x1, x2);
    const float top = std::min(y1, y2);
    const float bottom = std::max(y1, y2);

    int32_t width = 0;
    int32_t height = 0;
    kit::GetMainRenderContext().GetSize(width, height);
    kit::Vector rayStart;
    kit::Vector rayEnd;
    // The ray through the middle of the screen serves as the view direction for the test against
    // objects behind the camera.
    ScreenToWorldRay(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, rayStart, rayEnd);
    kit::Vector viewDirection = rayEnd - rayStart;
    NormalizeVector(viewDirection);

    bool anyWasSelected = false;
    bool playSound = true;
    // Held for the whole walk, since AddToSelection calls into the mission and the sound code
    // while a node is in use.
    ActorMap::ScopedIterationLock lock(mGenericObjects);
    for (ActorMap::Node* node = mGenericObjects.First(); node != nullptr; node = mGenericObjects.Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object == nullptr || object->IsHidden() || (object->mFlags & kFlagHidden) != 0 ||
            object->GetEntity() == nullptr)
            continue;
        const kit::Entity& entity = *object->GetEntity();
        const kit::Vector position = entity.GetPosition();
        // ProjectToScreen answers true behind the camera too, so this comes
        // first
        if ((position - rayStart).Dot(viewDirection) <= 0.0f)
            continue;
        // Starts outside the rectangle, so a projection that writes nothing cannot count as
        // inside.
        float x = left - 1.0f;
        float y = top - 1.0f;
        ProjectToScreen(position, x, y);
        const bool inside = x >= left && x <= right && y >= top && y <= bottom;
        // The costlier box test runs only when the object's position is outside. It catches large
        // objects of which just an edge reaches into the rectangle.
        if (!inside && !BoxCrossesRectangle(entity, left, top, right, bottom))
            continue;
        // Asked before the object is added, or each new one would count as selected before.
        if (object->IsSelected())
            anyWasSelected = true;
        // The first object accepted uses up the acknowledgement; a refused one leaves it to the
        // next.
        if (AddToSelection(object, playSound))
            playSound = false;
    }
    return anyWasSelected;
}

void EScene::ClearSelectionsAndFlights()
{
    // Empties the lists without touching the objects, so their selection bits are not cleared
    // here. The changed flag goes down as well, and no event follows from this.
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
        mSelections[slot].clear();
    mSelectionChanged = false;
    ClearCameraFlights();
    // The map holds plain pointers, so the locations are deleted before Clear drops the nodes.
    for (CameraLocationMap::Node* node = mCameraLocations.First(); node != nullptr;
         node = mCameraLocations.Next(node))
        delete node->mValue;
    mCameraLocations.Clear();
}

void EScene::SendSelectionIfChanged()
{
    QOR::Game* game = QOR::Game::GetInstance();
    // Without a game the flag stays set, and the change is sent once a game exists.
    if (!mSelectionChanged || game == nullptr)
        return;
    // Several changes between two calls end in one event with the final selection. It carries IDs
    // instead of pointers, and an empty list reports a cleared selection.
    std::vector<int32_t> objects;
    for (EGenericObject* object : GetSelection())
        objects.push_back(object->GetId());
    game->QueueEventToServer(new MPSelectionChangedEvent(std::move(objects)));
    mSelectionChanged = false;
}
