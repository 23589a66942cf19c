// The game object handle's operations on the state of its object: commands,
// animation, flags, particle effect, destruction, fire, lights, sounds,
// selection, child models, carrying and the prototype's texts.
#include "game/commands/interface/FireObject.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectList.h"

#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitEntity.h"

#include <map>
#include <set>
#include <string>

namespace
{
// A null pointer becomes an empty text, so the calls that go through here hand the object an empty
// name instead of null.
BLString Narrow(const char* text)
{
    return BLString(text != nullptr ? text : "");
}

// With no game instance the answer is false. A true result therefore also proves that the instance
// exists, which SetOwner relies on when it uses the game pointer without a check.
bool IsNetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

// The first prototype child whose name equals the text, or null.
const EPrototypeChild* FindChildByName(const EGenericObject& object, const char* name)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype == nullptr || name == nullptr)
        return nullptr;
    // Child names are wide text, so the narrow name is converted once before the loop and compared
    // without regard to case.
    const BLWString wide(name);
    for (const auto& child : prototype->GetChildren())
        if (child != nullptr && child->mName.EqualsNoCase(wide))
            return child.get();
    return nullptr;
}

// Ids are compared exactly and the first match is returned; an object without a prototype gives
// null.
const EPrototypeChild* FindChildById(const EGenericObject& object, int32_t childId)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype == nullptr)
        return nullptr;
    for (const auto& child : prototype->GetChildren())
        if (child != nullptr && child->mId == childId)
            return child.get();
    return nullptr;
}

// Finds the object's own state for a prototype child by the child's id. A null child is accepted
// and gives null, so callers can pass the result of a Find function straight in. The pointer leads
// into the object's container and is meant for immediate use, not for keeping.
const ChildModelState* ChildModelOf(const EGenericObject& object, const EPrototypeChild* child)
{
    if (child == nullptr)
        return nullptr;
    const auto found = object.GetChildModels().find(child->mId);
    return found != object.GetChildModels().end() ? &found->second : nullptr;
}

// The fire objects of the object as fire objects.
template <typename Fn>
void ForEachFire(const EGenericObject& object, Fn fn)
{
    // Entries that are not fire objects are skipped. The loop walks mFireObjects itself, so fn
    // must not add or remove entries while it runs.
    for (EActor* actor : object.mFireObjects)
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fn(*fire);
}

// The narrow copies of a prototype's name, file and model name. Each call
// converts the wide text again into the prototype's own slot, so a pointer
// handed out stays valid until the next call for the same prototype and
// text (and beyond the prototype's life).
struct NarrowTexts
{
    // Name, file and model have separate slots, so fetching one text leaves a pointer to another
    // text of the same prototype untouched.
    BLString name;
    BLString file;
    BLString model;
};

NarrowTexts& NarrowTextsOf(const EPrototype* prototype)
{
    // A std::map does not move its elements when others are inserted, so the returned reference
    // holds while entries for further prototypes are added. A first request creates an entry with
    // empty texts.
    static std::map<const EPrototype*, NarrowTexts> texts;
    return texts[prototype];
}

// Names handed out as narrow text stay here for the run of the program;
// each distinct name is kept once.
const char* KeepName(const BLString& name)
{
    static std::set<std::string> kept;
    // insert yields the existing element when the name is already there, and set elements stay in
    // place, so the returned pointer survives later insertions. Names that differ only in case are
    // kept separately.
    return kept.insert(std::string(name.GetText())).first->c_str();
}
} // namespace

// ---- Commands

bool GameObject::HasPrototypeCommand(const char* name) const
{
    // Searches the command list of the prototype, while HasCommand asks the object itself, so the
    // two can give different answers for the same name.
    if (!IsValid() || name == nullptr || mObject->GetPrototype() == nullptr)
        return false;
    for (const BLString& command : mObject->GetPrototype()->GetCommands())
        if (command.EqualsNoCase(name))
            return true;
    return false;
}

bool GameObject::HasCommand(const char* name) const
{
    return IsValid() && mObject->HasCommand(Narrow(name));
}

bool GameObject::IsCommandEnabled(const char* name) const
{
    return IsValid() && mObject->IsCommandEnabled(Narrow(name)) != 0;
}

// The result only says that the handle was valid and the call was passed on; it does not report
// what the object did with the name.
bool GameObject::AssignCommand(const char* name)
{
    if (!IsValid())
        return false;
    mObject->AssignCommand(Narrow(name), 1);
    return true;
}

void GameObject::RemoveCommand(const char* name)
{
    if (IsValid())
        mObject->RemoveCommand(Narrow(name));
}

void GameObject::SetCommandEnabled(const char* name, bool enabled)
{
    if (IsValid())
        mObject->SetCommandEnabled(Narrow(name), enabled ? 1 : 0);
}

void GameObject::DisableAllCommands()
{
    if (IsValid())
        mObject->DisableAllCommands();
}

void GameObject::SetCommandable(bool commandable)
{
    if (IsValid())
        mObject->SetCommandable(commandable, 0);
}

bool GameObject::IsCommandable() const
{
    return IsValid() && mObject->IsCommandable();
}

// ---- Animation

void GameObject::PlayAnimation(const char* name)
{
    // Logged before the validity check, so a call on an invalid handle shows up in the console
    // too. The replacement text is needed because printing a null pointer with %s is undefined.
    ConsolePrintf("set animation %s", name != nullptr ? name : "(null)");
    if (IsValid())
        mObject->PlayAnimation(Narrow(name), 1, 0, 0);
}

// An invalid handle counts as finished, so a caller that waits for the end of an animation is not
// held up by an object that is gone.
bool GameObject::IsAnimationFinished() const
{
    return IsValid() ? mObject->IsAnimationFinished() : true;
}

void GameObject::PauseAnimations()
{
    if (IsValid())
        mObject->PauseAnimations();
}

bool GameObject::IsCurrentAnimation(const char* name) const
{
    if (!IsValid() || name == nullptr)
        return false;
    const BLString current = mObject->GetCurrentAnimationName();
    // Without the empty check, asking for an empty name would match an object whose current
    // animation name is empty.
    return !current.IsEmpty() && current.EqualsNoCase(name);
}

void GameObject::SetAnimationTime(float time, int32_t mode)
{
    // Any nonzero mode counts as true, so 1 and 2 have the same effect.
    if (IsValid())
        mObject->SetAnimationTime(time, mode != 0);
}

void GameObject::SetBodiesAnimated(bool animated)
{
    if (IsValid())
        mObject->SetBodiesAnimated(animated, -1.0f);
}

// ---- Flags

uint32_t GameObject::GetFlags() const
{
    return IsValid() ? mObject->GetFlags() : 0u;
}

// One shared bit is enough: with flags 4, mask 6 gives true because 6 & 4 is 4. A mask of 0 gives
// false for every object. To require several bits at once, compare the result of GetFlags instead.
bool GameObject::HasFlags(uint32_t mask) const
{
    return IsValid() && (mObject->GetFlags() & mask) != 0;
}

void GameObject::SetFlagWord(uint32_t flags)
{
    if (IsValid())
        mObject->SetFlagWord(flags);
}

void GameObject::SetFlags(uint32_t mask)
{
    if (IsValid())
        mObject->SetFlags(mask);
}

void GameObject::ClearFlags(uint32_t mask)
{
    if (IsValid())
        mObject->ClearFlags(mask);
}

void GameObject::ToggleFlags(uint32_t mask)
{
    if (IsValid())
        mObject->ToggleFlags(mask);
}

void GameObject::ReapplyFlags()
{
    if (!IsValid())
        return;
    // the word passes through 0, so the change from 0 applies every bit
    const uint32_t old = mObject->GetFlags();
    // Written straight to the field and not through SetFlagWord, so the 0 is not handled as a
    // change of its own. The old word must be read before this, because the field was its only
    // source here.
    mObject->mFlags = 0;
    mObject->SetFlagWord(old);
}

// ---- Particle effect

void GameObject::StartParticleEffect()
{
    if (IsValid())
        mObject->StartParticleEffect();
}

void GameObject::StopParticleEffect()
{
    if (IsValid())
        mObject->StopParticleEffect();
}

void GameObject::PauseParticleEffect()
{
    if (IsValid())
        mObject->PauseParticleEffect();
}

void GameObject::ResumeParticleEffect()
{
    if (IsValid())
        mObject->ResumeParticleEffect();
}

void GameObject::ScaleParticleEffect(float factor)
{
    if (IsValid())
        mObject->ScaleParticleEffect(factor);
}

// The second set of values is the particle speed; the third set, in the next method, is the
// particle size.
void GameObject::ScaleParticleValues2(float factor)
{
    if (IsValid())
        mObject->ScaleParticleSpeed(factor);
}

void GameObject::ScaleParticleValues3(float factor)
{
    if (IsValid())
        mObject->ScaleParticleSize(factor);
}

void GameObject::SetParticleVector(float x, float y, float z)
{
    if (IsValid())
        mObject->SetParticleDirection(x, y, z);
}

bool GameObject::IsParticleEffectFinished() const
{
    return IsValid() && mObject->IsParticleEffectFinished();
}

// ---- Destruction, blast and force

void GameObject::Explode()
{
    if (IsValid())
        mObject->Explode();
}

// The argument has no influence; this overload does the same as the one without parameters,
// including its validity check.
void GameObject::Explode(int32_t ignored)
{
    (void)ignored;
    Explode();
}

// The material is looked up by name in the scene. Without a scene, or when the lookup yields null,
// the object receives no blast.
void GameObject::ApplyBlast(const char* materialName)
{
    if (!IsValid() || materialName == nullptr)
        return;
    const EScene* scene = EScene::GetInstance();
    const EMaterial* material = scene != nullptr ? scene->GetMaterial(materialName) : nullptr;
    if (material != nullptr)
        mObject->ApplyBlast(*material);
}

void GameObject::ApplyForce(int32_t body, const kit::Vector& a, const kit::Vector& b)
{
    // Both vectors are rebuilt with a fourth component of 1, whatever the caller's vectors held
    // there. The body index becomes unsigned, so -1 arrives as 4294967295.
    if (IsValid())
        mObject->ApplyForce(static_cast<uint32_t>(body), kit::Vector(a.x, a.y, a.z, 1.0f),
                            kit::Vector(b.x, b.y, b.z, 1.0f));
}

// ---- Fire

bool GameObject::IsBurning() const
{
    return IsValid() && mObject->IsBurning();
}

// Answered by the object's check for burning inside; the unflagged variant below asks for burning
// outside.
bool GameObject::IsBurningFlagged() const
{
    return IsValid() && mObject->IsBurningInside();
}

bool GameObject::IsBurningUnflagged() const
{
    return IsValid() && mObject->IsBurningOutside();
}

bool GameObject::HasFireObjects() const
{
    return IsValid() && mObject->HasFireObjects();
}

// Two ways of counting share this result. Of three fire objects with two active, an ordinary
// object returns 2, while a vehicle returns at most 1.
int32_t GameObject::CountActiveFireObjects() const
{
    if (!IsValid())
        return 0;
    // A vehicle is judged by its destroyed mark alone: 1 while the mark is 0, otherwise 0. Its
    // fire object list is not looked at.
    if (const EVehicle* vehicle = EActor::AsVehicle(mObject))
        return vehicle->mDestroyed != 0 ? 0 : 1;
    int32_t count = 0;
    ForEachFire(*mObject, [&count](EFireObject& fire) { count += fire.IsActive() ? 1 : 0; });
    return count;
}

void GameObject::IgniteFireObjects(const char* name)
{
    if (IsValid() && name != nullptr)
        mObject->IgniteFireObjectsByName(name);
}

bool GameObject::IsFireObjectBurning(const char* name) const
{
    return IsValid() && name != nullptr && mObject->IsFireObjectBurningByName(name);
}

// Each fire object is ignited on its own; an object without any is left as it is.
void GameObject::IgniteAll()
{
    if (IsValid())
        ForEachFire(*mObject, [](EFireObject& fire) { fire.Ignite(); });
}

void GameObject::ExtinguishAll()
{
    if (IsValid())
        ForEachFire(*mObject, [](EFireObject& fire) { fire.Extinguish(); });
}

// True when no fire object is on its way to catching fire. An invalid handle and burn stage 4 give
// false before any fire object is looked at, while an object without fire objects gives true.
bool GameObject::IsNotHeatingUp() const
{
    if (!IsValid() || mObject->GetBurnStage() == 4)
        return false;
    bool warming = false;
    ForEachFire(*mObject,
                [&warming](EFireObject& fire)
                {
                    // Only an unlit fire object above 0 counts as warming. One that burns at 300
                    // beside an unlit one at 0 leaves the result true; an unlit one at 0.5 makes
                    // it false.
                    if (!fire.IsFireBurning() && fire.GetTemperature() > 0.0f)
                        warming = true;
                });
    return !warming;
}

// Counts every entry of the list, including any that is not a fire object, so it is the upper
// bound for the index taken by GetFireObject.
int32_t GameObject::GetFireObjectCount() const
{
    return IsValid() ? static_cast<int32_t>(mObject->mFireObjects.size()) : 0;
}

// The first fire object whose name matches without regard to case is returned. An empty handle
// stands for an invalid object, a null name or no match.
FireObject GameObject::GetFireObject(const char* name) const
{
    if (!IsValid() || name == nullptr)
        return FireObject();
    for (EActor* actor : mObject->mFireObjects)
    {
        EFireObject* fire = EActor::AsFireObject(actor);
        if (fire != nullptr && fire->GetNameA().EqualsNoCase(name))
            return FireObject(fire);
    }
    return FireObject();
}

FireObject GameObject::GetFireObject(int32_t index) const
{
    // The test for a negative index has to come before the cast to size_t below, which would turn
    // -1 into a huge index. With three entries, 0 to 2 are accepted.
    if (!IsValid() || index < 0 || index >= static_cast<int32_t>(mObject->mFireObjects.size()))
        return FireObject();
    return FireObject(EActor::AsFireObject(mObject->mFireObjects[static_cast<size_t>(index)]));
}

// An invalid handle reports stage 1, the same value a valid object can have, so check validity
// first where the difference matters.
int32_t GameObject::GetBurnStage() const
{
    return IsValid() ? mObject->GetBurnStage() : 1;
}

// Whether the object is a barricade depends on its burn stage, since the prototype holds a terrain
// type name for each of three stages. The answer can thus change while the object burns.
bool GameObject::IsBarricade() const
{
    if (!IsValid() || mObject->GetPrototype() == nullptr)
        return false;
    int32_t entry = -1;
    // Stages 1, 2 and 4 select entries 0, 1 and 2; stage 4 reads entry 2, for example. Every other
    // stage returns false, so the starting value -1 does not reach the prototype.
    switch (mObject->GetBurnStage())
    {
    case 1:
        entry = 0;
        break;
    case 2:
        entry = 1;
        break;
    case 4:
        entry = 2;
        break;
    default:
        return false;
    }
    return mObject->GetPrototype()->GetTerrainTypeName(entry).EqualsNoCase("Barricade");
}

bool GameObject::HasHeatMarker() const
{
    return IsValid() && mObject->mHitFlag;
}

// ---- Lights

void GameObject::SetBrakeLights(bool on)
{
    if (IsValid())
        mObject->SetBrakeLights(on ? 1 : 0);
}

bool GameObject::AreType1LightsOn() const
{
    // The type 1 lights are answered by the object's brake light query, which makes this the
    // counterpart of SetBrakeLights.
    return IsValid() && mObject->IsBrakeLightOn();
}

void GameObject::SetBlueLights(bool on)
{
    if (IsValid())
        mObject->SetBlueLights(on);
}

bool GameObject::AreBlueLightsOn() const
{
    return IsValid() && mObject->IsBlueLightOn();
}

void GameObject::SetType3Lights(bool on)
{
    if (IsValid())
        mObject->SetType3LightsState(on ? 1 : 0);
}

void GameObject::SetType4Lights(bool on)
{
    if (IsValid())
        mObject->SetType4LightsState(on ? 1 : 0);
}

bool GameObject::GetType4LightState() const
{
    return IsValid() && mObject->GetType4LightState();
}

void GameObject::SetTrafficLights(int32_t state)
{
    if (IsValid())
        mObject->SetTrafficLamps(state);
}

// The state is handed on as a number, not reduced to on or off. It goes to the value shared by
// light types 8 and 9, which GetBlinkerState reads back.
void GameObject::SetBlinkers(int32_t state)
{
    if (IsValid())
        mObject->SetType8And9LightValue(state);
}

int32_t GameObject::GetBlinkerState() const
{
    return IsValid() ? mObject->GetType8And9LightValue() : 0;
}

void GameObject::SetLightState(int32_t lightId, bool on)
{
    if (IsValid())
        mObject->SetLightState(lightId, on ? 1 : 0);
}

// ---- Sounds

void GameObject::AttachSound(int32_t sound)
{
    if (IsValid())
        mObject->AttachSound(sound);
}

void GameObject::DetachSound(int32_t sound)
{
    if (IsValid())
        mObject->DetachSound(sound);
}

// ---- Visibility, selection and tracing

bool GameObject::IsOnVisibleCell() const
{
    return IsValid() && mObject->IsOnVisibleCell();
}

bool GameObject::IsSelected() const
{
    return IsValid() && mObject->IsSelected();
}

// True means the object is selected or the scene accepted it. An object that is already selected
// is not added a second time.
bool GameObject::Select()
{
    if (!IsValid())
        return false;
    if (mObject->IsSelected())
        return true;
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->AddToSelection(mObject, true);
}

// False is returned both when there was nothing to deselect and when the object still reports
// itself selected afterwards.
bool GameObject::Deselect()
{
    if (!IsValid() || !mObject->IsSelected())
        return false;
    // The scene drops the object from its selection first, then the object clears its own side.
    // Without a scene only the second step happens.
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveFromSelection(mObject);
    mObject->DeselectLocal();
    // Read back from the object, so the result shows the actual state after both steps.
    return !mObject->IsSelected();
}

void GameObject::SetTraceAccuracy(int32_t accuracy)
{
    if (IsValid() && mObject->GetEntity() != nullptr)
        mObject->GetEntity()->SetTraceAccuracy(accuracy);
}

// Applies to every child with this name, not just the first, because a prototype may use one name
// for several children.
void GameObject::SetChildTraceAccuracy(const char* name, int32_t accuracy)
{
    if (!IsValid() || name == nullptr || mObject->GetPrototype() == nullptr)
        return;
    const BLWString wide(name);
    for (const auto& child : mObject->GetPrototype()->GetChildren())
    {
        if (child == nullptr || !child->mName.EqualsNoCase(wide))
            continue;
        const ChildModelState* state = ChildModelOf(*mObject, child.get());
        // Children that are switched off or have no entity are skipped; the accuracy is not
        // remembered for them, so it must be set again once they are enabled.
        if (state != nullptr && state->mEnabled && state->mEntity != nullptr)
            state->mEntity->SetTraceAccuracy(accuracy);
    }
}

// ---- Child models

bool GameObject::IsChildEnabled(const char* name) const
{
    if (!IsValid())
        return false;
    // Only the first child with the name decides. A null name needs no check here: the search
    // returns null for it and the state lookup passes that on.
    const ChildModelState* state = ChildModelOf(*mObject, FindChildByName(*mObject, name));
    return state != nullptr && state->mEnabled;
}

// Looks at all children with the name. If two share it and only the second is enabled, this
// returns true while IsChildEnabled returns false.
bool GameObject::IsAnyChildEnabled(const char* name) const
{
    if (!IsValid() || name == nullptr || mObject->GetPrototype() == nullptr)
        return false;
    const BLWString wide(name);
    for (const auto& child : mObject->GetPrototype()->GetChildren())
    {
        if (child == nullptr || !child->mName.EqualsNoCase(wide))
            continue;
        const ChildModelState* state = ChildModelOf(*mObject, child.get());
        if (state != nullptr && state->mEnabled)
            return true;
    }
    return false;
}

bool GameObject::IsChildEnabledById(int32_t childId) const
{
    if (!IsValid())
        return false;
    const ChildModelState* state = ChildModelOf(*mObject, FindChildById(*mObject, childId));
    return state != nullptr && state->mEnabled;
}

const char* GameObject::GetChildName(int32_t childId) const
{
    if (!IsValid())
        return nullptr;
    const EPrototypeChild* child = FindChildById(*mObject, childId);
    // ToNarrow makes a new text that ends with this statement, so the name is stored by KeepName
    // to give the caller a lasting pointer.
    return child != nullptr ? KeepName(child->mName.ToNarrow()) : nullptr;
}

void GameObject::SetChildEnabled(const char* name, bool value)
{
    if (!IsValid())
        return;
    const EPrototypeChild* child = FindChildByName(*mObject, name);
    if (child == nullptr)
        return;
    mObject->SetChildEnabled(child, value);
    // Stops the effect of the object as a whole, after enabling as well as disabling. An unknown
    // child name returns earlier and leaves the effect running.
    mObject->StopParticleEffect();
}

void GameObject::PauseChildEffect(const char* name)
{
    if (!IsValid())
        return;
    if (const EPrototypeChild* child = FindChildByName(*mObject, name))
        mObject->PauseChildEffect(child);
}

// ---- Carrying, containment, attachment and ownership

bool GameObject::IsLoaded() const
{
    // Either a carried person or at least one contained object is enough; -1 marks that no person
    // is carried. HasContainedObjects ignores the person.
    return IsValid() && (mObject->mCarriedPersonId != -1 || !mObject->GetContainedIds().empty());
}

bool GameObject::HasContainedObjects() const
{
    return IsValid() && !mObject->GetContainedIds().empty();
}

// Fills the caller's list with a new handle for each contained id and returns the same list, so
// the call can be used in an expression. An invalid handle leaves the list with size 0.
ObjectList<GameObject>& GameObject::GetContainedObjects(ObjectList<GameObject>& out) const
{
    if (!IsValid())
    {
        out.Allocate(0);
        return out;
    }
    // The ids are held in a local copy, so the list size and the loop work from the same set.
    const std::vector<int32_t> ids = mObject->GetContainedIds();
    const EScene* scene = EScene::GetInstance();
    out.Allocate(static_cast<int32_t>(ids.size()));
    // Slot i belongs to id i. Where the scene has no object to give, the slot still gets a handle,
    // built on null, so callers must check validity for each entry.
    for (size_t i = 0; i < ids.size(); ++i)
        out.SetAt(static_cast<int32_t>(i),
                  new GameObject(scene != nullptr ? scene->GetGenericObject(ids[i]) : nullptr));
    return out;
}

// Returns 0 for an invalid handle and for an object without a container, not the -1 that GetOwner
// and GetHouseId use.
int32_t GameObject::GetContainerId() const
{
    if (!IsValid())
        return 0;
    const EGenericObject* container = mObject->GetContainer();
    return container != nullptr ? container->GetId() : 0;
}

bool GameObject::IsAttached() const
{
    return IsValid() && mObject->mPulledObjectId != -1;
}

bool GameObject::IsCarried() const
{
    return IsValid() && mObject->GetCarrierId() != -1;
}

bool GameObject::HasLinkedPerson() const
{
    // Here 0 counts as no person too, unlike the -1 test in IsAttached and IsCarried.
    return IsValid() && mObject->mLinkedPersonId > 0;
}

void GameObject::SetLinkedPerson(int32_t personId)
{
    if (IsValid())
        mObject->SetLinkedPerson(personId);
}

bool GameObject::IsMoving() const
{
    return IsValid() && mObject->mReplicatedSpeed > 0.0f;
}

bool GameObject::HasHoseAttached() const
{
    return IsValid() && mObject->mHoseMarker > 0;
}

// Ownership is reported only in network games; in other games the result is -1 even if the object
// stores an owner.
int32_t GameObject::GetOwner() const
{
    if (!IsValid() || !IsNetworkGame())
        return -1;
    return mObject->GetOwner();
}

void GameObject::SetOwner(int32_t player)
{
    if (!IsValid() || !IsNetworkGame())
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    // Valid players run from 0 to the player count minus 1, so with four players 3 is accepted and
    // 4 is ignored without notice. The owner can't be reset to -1 through this method.
    if (player >= 0 && player < game->CountPlayers())
        mObject->SetOwner(player);
}

int32_t GameObject::GetHouseId() const
{
    return IsValid() ? mObject->mHouseId : -1;
}

// ---- Model and prototype

int32_t GameObject::ReplaceModel(const char* name)
{
    // The 1 says only that the request was passed on, not that a model with this name was found.
    if (!IsValid() || name == nullptr)
        return 0;
    mObject->ReplaceModel(name);
    return 1;
}

void GameObject::ChangePrototype(const char* name)
{
    // A null name is turned into an empty one and still passed on, whereas ReplaceModel ignores
    // null.
    if (IsValid())
        mObject->ChangePrototype(BLWString(name != nullptr ? name : ""));
}

const char* GameObject::GetPrototypeName() const
{
    if (!IsValid() || mObject->GetPrototype() == nullptr)
        return nullptr;
    const EPrototype* prototype = mObject->GetPrototype();
    BLString& text = NarrowTextsOf(prototype).name;
    // Assigning renews the slot's text, so a caller that needs the name beyond the next call for
    // this prototype must copy it.
    text = prototype->GetName().ToNarrow();
    return text.GetText();
}

const char* GameObject::GetPrototypeFile() const
{
    if (!IsValid() || mObject->GetPrototype() == nullptr)
        return nullptr;
    const EPrototype* prototype = mObject->GetPrototype();
    BLString& text = NarrowTextsOf(prototype).file;
    text = prototype->GetFileName().ToNarrow();
    return text.GetText();
}

const char* GameObject::GetModelName() const
{
    if (!IsValid() || mObject->GetPrototype() == nullptr)
        return nullptr;
    const EPrototype* prototype = mObject->GetPrototype();
    BLString& text = NarrowTextsOf(prototype).model;
    // Taken from the prototype and not from the object, so objects that share a prototype report
    // the same model name.
    text = prototype->mModelName.ToNarrow();
    return text.GetText();
}
