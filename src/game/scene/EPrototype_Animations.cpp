// The prototype's animation table, its "animations" element, the hidden
// persistent entity and the building of the table from the model.

#include "game/controller/LoadTimeProfiler.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "platform/kit/KitAnimSequence.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitModel.h"
#include "render/ParticleManager.h"

#include <cmath>
#include <string>

namespace
{

// Holds the prototype's animation settings by name and matches them to the sequences its model
// really has. ReadAnimations fills the table from the file, CreateAnimations rebuilds it from a
// model and carries the stored settings over, and WriteAnimations saves what differs from the
// scene's defaults. CreatePersistentModel makes the parked entity that serves as the model's
// source and, for persons, starts the rebuild at once. The table owns its heap entries, so whoever
// removes a node also deletes its value. Set and sequence indices are valid after
// CreateAnimations, not after reading alone.
constexpr const char* kAdultAnimationSet = "mod:Models/Persons/adult_anim.anim";
constexpr const char* kPlaceholderModel = "mod:Models/Objects/Misc/empty.MODEL";
// Model names reach the kit as narrow text of at most this many bytes.
constexpr size_t kMaxModelName = 1024;

// Longer names are cut to 1023 bytes, which leaves room for a closing zero within the 1024.
std::string NarrowModelName(const BLWString& name)
{
    const BLString narrow = name.ToNarrow();
    std::string text(narrow.GetText() != nullptr ? narrow.GetText() : "");
    if (text.size() > kMaxModelName - 1)
        text.resize(kMaxModelName - 1);
    return text;
}

// "none" stands for no animation, in any letter case. The getters below answer it with fixed
// values and the setters ignore it.
bool IsNone(const BLString& name)
{
    return name.EqualsNoCase("none");
}

// Types whose animations play always and uniquely unless the file says
// otherwise.
bool AnimatesAlwaysByDefault(int32_t type, bool binary)
{
    // These types take an absent flag as on in the binary form; in XML an absent flag is off for
    // all types.
    if (binary)
        return type == EPrototype::kTypePerson || type == EPrototype::kTypeVehicle ||
               type == EPrototype::kTypeVehiclePart;
    return false;
}

// Gives null both without a scene and when the scene has no entry of that name, so callers need
// one test for the two cases.
const PrototypeAnimation* SceneDefault(const BLString& name)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetAdultAnimation(name.GetText()) : nullptr;
}

// Copies just the four editable settings. Name, kind, indices, mSeen and mFromSceneTable stay
// those of the target, which lets CreateAnimations keep old settings on a freshly found sequence.
void TakeSettings(PrototypeAnimation& to, const PrototypeAnimation& from)
{
    to.mMode = from.mMode;
    to.mSpeed = from.mSpeed;
    to.mAnimateAlways = from.mAnimateAlways;
    to.mForceUnique = from.mForceUnique;
}

} // namespace

// The first entry of a name wins and a later one is refused. The table stores its own heap copy,
// which is deleted here if the map does not take it.
bool EPrototype::InsertAnimation(const PrototypeAnimation& entry)
{
    if (mAnimations.Find(entry.mName) != nullptr)
        return false;
    auto* copy = new PrototypeAnimation(entry);
    if (mAnimations.Insert(copy->mName, copy) == nullptr)
    {
        delete copy;
        return false;
    }
    return true;
}

void EPrototype::ClearAnimations()
{
    // Values go first while the nodes are still there to walk; Clear then drops the nodes, whose
    // pointers are dangling by that time.
    for (AnimationMap::Node* node = mAnimations.First(); node != nullptr; node = mAnimations.Next(node))
        delete node->mValue;
    mAnimations.Clear();
}

bool EPrototype::AnimationDiffersFromDefault(const PrototypeAnimation& entry) const
{
    // Entries that did not come from the scene's table have no default to fall back on and are
    // stored in full.
    if (!entry.mFromSceneTable)
        return true;
    const PrototypeAnimation* scene = SceneDefault(entry.mName);
    if (scene == nullptr)
        return true;
    // Speeds are saved with one decimal, so half a step is the tolerance: 1.04 against 1.0 counts
    // as equal, 1.1 against 1.0 is stored.
    return std::fabs(scene->mSpeed - entry.mSpeed) > 0.05f || scene->mMode != entry.mMode ||
           scene->mAnimateAlways != entry.mAnimateAlways || scene->mForceUnique != entry.mForceUnique;
}

void EPrototype::WriteAnimations(const PrototypeElement& root) const
{
    // The list element is added even when no entry is written into it; ReadAnimations then finds
    // the list and does not look under the root.
    PrototypeElement list = root.AddChild("animations");
    for (AnimationMap::Node* node = mAnimations.First(); node != nullptr; node = mAnimations.Next(node))
    {
        const PrototypeAnimation& entry = *node->mValue;
        // only what differs from the scene's defaults is stored
        if (!AnimationDiffersFromDefault(entry))
            continue;
        PrototypeElement e = list.AddChild("animation");
        e.SetText("name", entry.mName);
        e.SetInt("mode", entry.mMode);
        e.SetFloat("speed", entry.mSpeed, "%.1f");
        e.SetBool("animatealways", entry.mAnimateAlways);
        e.SetBool("forceunique", entry.mForceUnique);
    }
}

// Does not empty the table first: a name already present keeps its entry, because InsertAnimation
// refuses duplicates.
void EPrototype::ReadAnimations(const PrototypeElement& root)
{
    const PrototypeElement list = root.FirstChild("animations");
    // Files without an "animations" element have their entries directly under the root.
    const PrototypeElement parent = list ? list : root;
    const bool flagDefault = AnimatesAlwaysByDefault(mType, root.IsBinary());
    for (PrototypeElement e = parent.FirstChild("animation"); e; e = e.NextSibling("animation"))
    {
        PrototypeAnimation entry;
        if (!e.GetText("name", entry.mName))
            continue;
        entry.mMode = e.IntOr("mode", 0);
        entry.mSeen = false;
        entry.mSpeed = e.FloatOr("speed", 1.0f);
        int32_t flag = 0;
        // A flag that is present counts as on for the value 1 alone; the type's default applies
        // only when the attribute is absent.
        entry.mAnimateAlways = e.GetInt("animatealways", flag) ? flag == 1 : flagDefault;
        entry.mForceUnique = e.GetInt("forceunique", flag) ? flag == 1 : flagDefault;
        InsertAnimation(entry);
    }
}

bool EPrototype::HasAnimationKind(int32_t kind) const
{
    for (AnimationMap::Node* node = mAnimations.First(); node != nullptr; node = mAnimations.Next(node))
    {
        // The kind is taken from the model's sequence in CreateAnimations and is not read from the
        // file, so the answer depends on the table having been built.
        if (node->mValue->mKind == kind)
            return true;
    }
    return false;
}

// An unknown name gives 0, the same as "none".
int32_t EPrototype::GetAnimationMode(const BLString& name) const
{
    if (IsNone(name))
        return 0;
    const PrototypeAnimation* entry = mAnimations.FindValue(name);
    return entry != nullptr ? entry->mMode : 0;
}

// Changes an existing entry and does nothing for an unknown name; no entry is created.
void EPrototype::SetAnimationMode(const BLString& name, int32_t mode)
{
    if (PrototypeAnimation* entry = IsNone(name) ? nullptr : mAnimations.FindValue(name))
        entry->mMode = mode;
}

// Falls back to 1.0, the speed that reading and building also start from.
float EPrototype::GetAnimationSpeed(const BLString& name) const
{
    if (IsNone(name))
        return 1.0f;
    const PrototypeAnimation* entry = mAnimations.FindValue(name);
    return entry != nullptr ? entry->mSpeed : 1.0f;
}

void EPrototype::SetAnimationSpeed(const BLString& name, float speed)
{
    if (PrototypeAnimation* entry = IsNone(name) ? nullptr : mAnimations.FindValue(name))
        entry->mSpeed = speed;
}

bool EPrototype::GetAnimateAlways(const BLString& name) const
{
    // Here "none" and an unknown name differ: "none" gives true, a name not in the table gives
    // false. GetForceUnique follows the same rule.
    if (IsNone(name))
        return true;
    const PrototypeAnimation* entry = mAnimations.FindValue(name);
    return entry != nullptr && entry->mAnimateAlways;
}

void EPrototype::SetAnimateAlways(const BLString& name, bool on)
{
    if (PrototypeAnimation* entry = IsNone(name) ? nullptr : mAnimations.FindValue(name))
        entry->mAnimateAlways = on;
}

bool EPrototype::GetForceUnique(const BLString& name) const
{
    if (IsNone(name))
        return true;
    const PrototypeAnimation* entry = mAnimations.FindValue(name);
    return entry != nullptr && entry->mForceUnique;
}

void EPrototype::SetForceUnique(const BLString& name, bool on)
{
    if (PrototypeAnimation* entry = IsNone(name) ? nullptr : mAnimations.FindValue(name))
        entry->mForceUnique = on;
}

// Does nothing once the entity exists, so repeated calls are harmless. A particle prototype gets
// no entity, so each call passes its effect on for loading again.
void EPrototype::CreatePersistentModel()
{
    const LoadTimeScope scope("CreatePersistentModel");
    if (mPersistentEntity != nullptr)
        return;
    const std::string model = NarrowModelName(mModelName);
    if (mIsParticle)
    {
        // no entity: the effect is loaded ahead
        if (ParticleManager* particles = ParticleManager::GetInstance())
            particles->LoadParticleEffect(model.c_str());
        return;
    }
    const kit::Vector parking(kParking[0], kParking[1], kParking[2]);
    const BLSurfaceSettings surface = GetSurfaceSettings();
    // Reset before the attempt, so the flag speaks of this model and not of an earlier one.
    mModelMissing = false;
    {
        const LoadTimeScope create("CreateEntity");
        mPersistentEntity = CreateGameEntity(kBLEntityPhysics, parking, model.c_str(), nullptr, &surface);
        if (mPersistentEntity == nullptr)
        {
            ConsolePrintf("!Model not found: %S",
                          mModelName.GetText() != nullptr ? mModelName.GetText() : u"");
            // The placeholder has a model of its own, so CreateAnimations could not tell from the
            // entity that the real one is missing. This flag tells it.
            mModelMissing = true;
            mPersistentEntity =
                CreateGameEntity(kBLEntityPhysics, parking, kPlaceholderModel, nullptr, &surface);
        }
    }
    if (mPersistentEntity == nullptr)
        return;
    // The entity is invisible and does not think; it carries a plain pointer back to this
    // prototype.
    mPersistentEntity->SetVisibleBitmask(0);
    mPersistentEntity->SetPreThinkFunctionStatus(false);
    mPersistentEntity->SetThinkFunctionStatus(false);
    mPersistentEntity->SetUserData(this);
    if (mType == kTypePerson)
        CreateAnimations(mPersistentEntity, true);
}

// Returns true only when the set was really added. A set that is missing or of another type is
// refused silently, an unsuitable skeleton with a message.
bool EPrototype::AddAdultAnimationSet(kit::Model& model) const
{
    std::shared_ptr<kit::AnimSequenceSet> set =
        kit::GetAnimSequenceSetManager().LoadAnimSequenceSet(kAdultAnimationSet);
    if (set == nullptr || set->GetType() != 1)
        return false;
    const std::shared_ptr<const kit::Skeleton>& skeleton = model.GetSkeleton();
    // The set's sequences are made for its own bones, so the model must have the same skeleton
    // structure before they can be shared.
    if (skeleton == nullptr || set->GetSkeleton() == nullptr ||
        !skeleton->HasSameStructure(*set->GetSkeleton()))
    {
        ConsolePrintf("?Cannot add default animation set to %S: incompatible bone structure?",
                      mName.GetText() != nullptr ? mName.GetText() : u"");
        return false;
    }
    model.AddSequenceSet(set);
    return true;
}

// Without force the table is built once. A null entity makes the method create a temporary one at
// the origin, which it removes before returning.
void EPrototype::CreateAnimations(kit::Entity* entity, bool force)
{
    const LoadTimeScope scope("PrototypeAnimations");
    if (!force && mAnimationsBuilt)
        return;
    kit::Entity* temporary = nullptr;
    // Catches the placeholder: its model is valid, but matching against it would drop the entries
    // read from the file as no longer valid.
    bool modelMissing = entity != nullptr && entity == mPersistentEntity && mModelMissing;
    {
        const LoadTimeScope create("CreateEntity");
        if (entity == nullptr)
        {
            const std::string model = NarrowModelName(mModelName);
            temporary = CreateGameEntity(kBLEntityBaseGame, kit::Vector(0.0f, 0.0f, 0.0f), model.c_str(),
                                         nullptr, nullptr);
            entity = temporary;
        }
    }
    kit::Model* model = entity != nullptr ? entity->GetModel() : nullptr;
    if (model == nullptr)
        modelMissing = true;
    if (modelMissing)
    {
        // the model is missing, not changed: the entries read from the file
        // stay (and are saved again), but point at no sequence
        for (AnimationMap::Node* node = mAnimations.First(); node != nullptr; node = mAnimations.Next(node))
        {
            node->mValue->mSetIndex = -1;
            node->mValue->mSequenceIndex = -1;
        }
    }
    else
    {
        // Added before the loop over the sets, so the shared sequences get their entries in the
        // same pass.
        const bool defaultSetAdded = mType == kTypePerson && AddAdultAnimationSet(*model);
        for (AnimationMap::Node* node = mAnimations.First(); node != nullptr; node = mAnimations.Next(node))
            node->mValue->mSeen = false;
        // Serves sequences found in the model. The default for flags absent from a file is a
        // separate rule in AnimatesAlwaysByDefault.
        const bool flagDefault = mType == kTypePerson || mType == kTypeVehicle;
        for (int32_t i = 0; i < model->GetSequenceSetCount(); ++i)
        {
            const kit::AnimSequenceSet* set = model->GetSequenceSet(i);
            for (int32_t j = 0; set != nullptr && j < set->GetSequenceCount(); ++j)
            {
                const kit::AnimSequence* sequence = set->GetSequence(j);
                auto* entry = new PrototypeAnimation();
                entry->mName = BLString(sequence->GetName());
                entry->mSetIndex = i;
                entry->mSequenceIndex = j;
                entry->mKind = static_cast<int32_t>(sequence->GetKind());
                entry->mSeen = true;
                entry->mMode = 1;
                entry->mSpeed = 1.0f;
                entry->mFromSceneTable = false;
                entry->mAnimateAlways = entry->mForceUnique = flagDefault;
                if (defaultSetAdded)
                {
                    // Scene settings go in before those of an old entry, so a value from the file
                    // wins. mFromSceneTable stays set and lets the writer compare the result with
                    // the scene's default.
                    if (const PrototypeAnimation* scene = SceneDefault(entry->mName))
                    {
                        TakeSettings(*entry, *scene);
                        entry->mFromSceneTable = true;
                    }
                }
                // If the file gave "walk" the speed 1.5, the new entry takes it over. The same
                // happens when two sets share a name: the later set's indices replace the earlier
                // ones, with the settings kept. The old node must go first, as the name is the
                // key.
                if (AnimationMap::Node* old = mAnimations.Find(entry->mName))
                {
                    TakeSettings(*entry, *old->mValue);
                    delete old->mValue;
                    mAnimations.RemoveNode(old);
                }
                if (mAnimations.Insert(entry->mName, entry) == nullptr)
                    delete entry;
            }
        }
        for (AnimationMap::Node* node = mAnimations.First(); node != nullptr;)
        {
            // Fetched before the node may be removed, since a removed node cannot lead on to its
            // successor.
            AnimationMap::Node* next = mAnimations.Next(node);
            if (!node->mValue->mSeen)
            {
                ConsolePrintf("!Animation %s is no longer valid", node->mValue->mName.GetText());
                delete node->mValue;
                mAnimations.RemoveNode(node);
            }
            node = next;
        }
    }
    // Comes last because the model and its sequence sets are used until here.
    if (temporary != nullptr)
        kit::GetGame().RemoveEntity(temporary);
    // Set after a missing model too, so a later call without force does not try again.
    mAnimationsBuilt = true;
}
