/*
 * Adds the vehicle's own data to EPrototype: three lists of parts and a set of plain values.
 * Reading, writing, copying, lookup, resolving and file collection each combine the base class's
 * version with a pass over this data, so a new stored member has to be entered in Copy,
 * ReadElement and WriteElement alike or it is lost on the way. Parts refer to other prototypes,
 * and a superstructure can itself be a vehicle, which makes file collection recursive.
 */
#include "game/scene/EVehiclePrototype.h"

#include "game/scene/EScene.h"
#include "ge_baselib/BLConsole.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

void WriteParts(const PrototypeElement& root, const char* name, const EPrototypeChildList& list)
{
    // No element is written for an empty list, so an absent element and an empty list mean the
    // same in the file.
    if (list.empty())
        return;
    PrototypeElement element = root.AddChild(name);
    for (const auto& part : list)
        part->Write(element);
}

} // namespace

// The base is built with kNoLoad and the load runs in the body, when this class's members exist
// and the defaults are set; values read any earlier would be overwritten by both. The result of
// Load is dropped, so the object exists even when the file could not be read.
EVehiclePrototype::EVehiclePrototype(const BLWString& directory, const BLWString& path)
    : EPrototype(kTypeVehicle, directory, path, LoadMode::kNoLoad)
{
    mReflection = true;
    // a vehicle that was read takes its duration from the file
    mSmokeLevelDuration = 12.0f;
    (void)Load(path);
    mSpare = 0;
}

EVehiclePrototype::EVehiclePrototype(const BLWString& directory, const BLWString& name, const BLWString& path)
    : EPrototype(kTypeVehicle, directory, name, path)
{
    mReflection = true;
}

EVehiclePrototype::EVehiclePrototype(const EVehiclePrototype& other)
    : EPrototype(kTypeVehicle, other.GetDirectory(), other.GetName(), other.GetFileName())
{
    mReflection = true;
    Copy(other);
}

void EVehiclePrototype::Copy(const EVehiclePrototype& source)
{
    if (&source == this)
        return;
    AssignBase(source);
    CopyChildList(source.mWheels, mWheels);
    CopyChildList(source.mDoors, mDoors);
    CopyChildList(source.mSuperstructures, mSuperstructures);
    mSpare = source.mSpare;
    mTaskType = source.mTaskType;
    mSound = source.mSound;
    mGender = source.mGender;
    mWreck = source.mWreck;
    mMaterial = source.mMaterial;
    mDriver = source.mDriver;
    mShotResistance = source.mShotResistance;
    mPassengerCount = source.mPassengerCount;
    mTransportCount = source.mTransportCount;
    mSmokeLevelDuration = source.mSmokeLevelDuration;
}

// The lists are searched one after another and the first match wins: base children, doors, wheels,
// superstructures. With an id used twice, a door hides a wheel.
EPrototypeChild* EVehiclePrototype::FindChildById(int32_t id) const
{
    if (EPrototypeChild* child = EPrototype::FindChildById(id))
        return child;
    if (EPrototypeChild* door = FindChildInList(mDoors, id))
        return door;
    if (EPrototypeChild* wheel = FindChildInList(mWheels, id))
        return wheel;
    return FindChildInList(mSuperstructures, id);
}

void EVehiclePrototype::ResolveChildren()
{
    ResolveChildList(mWheels);
    ResolveChildList(mDoors);
    ResolveChildList(mSuperstructures);
    EPrototype::ResolveChildren();
}

bool EVehiclePrototype::CollectPrototypeFiles(std::vector<BLWString>& list) const
{
    // The superstructures are walked into, so prototypes whose
    // superstructures name each other would never end: the walk keeps the
    // chain of vehicles it is inside, and a superstructure already on it
    // stops the whole walk. Nothing of it is listed then.
    thread_local std::vector<const EPrototype*>* t_chain = nullptr;
    std::vector<const EPrototype*> outerChain;
    struct Link
    {
        // The outermost call lends its own vector to the thread through t_chain; nested calls find
        // the pointer set and push onto the same vector. The Link object is declared after
        // outerChain and so is destroyed before it, on any way out, which pops this vehicle and
        // clears the pointer while the vector still exists.
        explicit Link(std::vector<const EPrototype*>& own, const EPrototype* vehicle)
            : outer(t_chain == nullptr)
        {
            if (outer)
                t_chain = &own;
            t_chain->push_back(vehicle);
        }
        ~Link()
        {
            t_chain->pop_back();
            if (outer)
                t_chain = nullptr;
        }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
        const bool outer;
    } link(outerChain, this);
    const std::vector<const EPrototype*>& chain = *t_chain;
    // The list may arrive with entries from the caller; a refused walk cuts back to this length
    // and leaves those alone.
    const size_t listed = list.size();
    bool ok = true;
    for (const PartList* parts : {&mWheels, &mDoors, &mSuperstructures})
    {
        for (const auto& part : *parts)
        {
            const EPrototype* prototype = part->GetPrototype();
            // Once ok is false the remaining parts are passed over, which stands in for leaving
            // two nested loops.
            if (!ok || prototype == nullptr)
                continue;
            list.push_back(prototype->GetFileName());
            // a vehicle carrying itself is listed once and not walked into
            if (parts != &mSuperstructures || prototype == this)
                continue;
            // If A carries B and B carries A, the walk inside B has the chain A, B and meets A:
            // the message reads A -> B -> A, B returns false and A then drops its own entries too.
            const auto met = std::find(chain.begin(), chain.end(), prototype);
            if (met != chain.end())
            {
                BLWString cycle;
                for (auto on = met; on != chain.end(); ++on)
                    cycle += (*on)->GetFileName() + u" -> ";
                cycle += prototype->GetFileName();
                ConsolePrintf("?Prototype cycle refused: %S", cycle.GetText());
                ok = false;
                continue;
            }
            ok = prototype->CollectPrototypeFiles(list);
        }
    }
    if (!ok)
    {
        list.resize(listed);
        return false;
    }
    return EPrototype::CollectPrototypeFiles(list);
}

void EVehiclePrototype::WriteElement(const PrototypeElement& root) const
{
    EPrototype::WriteElement(root);
    root.SetInt("Sound", mSound);
    root.SetInt("Gender", mGender);
    root.SetInt("TaskType", mTaskType);
    WriteParts(root, "Wheels", mWheels);
    WriteParts(root, "Doors", mDoors);
    WriteParts(root, "Superstructures", mSuperstructures);
    if (!mWreck.IsEmpty())
    {
        // An "Explosion" element that is already there is reused, so the wreck does not end up in
        // a second one.
        PrototypeElement explosion = root.FirstChild("Explosion");
        if (!explosion)
            explosion = root.AddChild("Explosion");
        explosion.SetText("Wreck", mWreck);
    }
    root.SetText("Material", mMaterial);
    root.SetText("Driver", mDriver);
    root.SetFloat("ResistanceShot", mShotResistance, "%.2f");
    root.SetInt("NumPassengers", mPassengerCount);
    root.SetInt("NumTransports", mTransportCount);
    root.SetFloat("SmokeLevelDuration", mSmokeLevelDuration, "%.2f");
}

void EVehiclePrototype::ReadElement(const PrototypeElement& root)
{
    EPrototype::ReadElement(root);
    const bool binary = root.IsBinary();
    mSound = root.IntOr("Sound", -1);
    mGender = root.IntOr("Gender", 0);
    mTaskType = root.IntOr("TaskType", 0);
    ReadChildList(root.FirstChild("Wheels"), mWheels, GetFileName());
    ReadChildList(root.FirstChild("Doors"), mDoors, GetFileName());
    ReadChildList(root.FirstChild("Superstructures"), mSuperstructures, GetFileName());
    mWreck = BLWString(u"");
    if (const PrototypeElement explosion = root.FirstChild("Explosion"))
        explosion.GetText("Wreck", mWreck);
    // An empty name gets a default that differs between binary and text files. The default serves
    // to load the effect here and is not stored in the prototype.
    BLWString effect = GetExplosionEmitterName();
    if (effect.IsEmpty())
        effect = BLWString(binary ? u"explosioncar02" : u"explosioncar01");
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->LoadParticleEffect(effect.ToNarrow().GetText());
    root.GetText("Material", mMaterial);
    const EScene* scene = EScene::GetInstance();
    // Without a scene there is nothing to check the name against, and "Car" is taken then as well
    // as for an unknown name.
    if (scene == nullptr || scene->GetMaterial(mMaterial.GetText()) == nullptr)
        mMaterial = BLString("Car");
    mDriver = BLWString(u"");
    root.GetText("Driver", mDriver);
    mShotResistance = root.FloatOr("ResistanceShot", 0.0f);
    mPassengerCount = root.IntOr("NumPassengers", 0);
    mTransportCount = root.IntOr("NumTransports", 0);
    // The value for an absent attribute depends on the format: 1.5 in a binary file, 1.0 in a text
    // one. A 1.0 written in a text file stays 1.0.
    if (binary)
    {
        // stored files rely on 1.0 reading as 1.5
        mSmokeLevelDuration = root.FloatOr("SmokeLevelDuration", 1.5f);
        if (mSmokeLevelDuration == 1.0f)
            mSmokeLevelDuration = 1.5f;
    }
    else
        mSmokeLevelDuration = root.FloatOr("SmokeLevelDuration", 1.0f);
}

EPrototypeChild* EVehiclePrototype::AddWheel(const EPrototypeChild& data)
{
    return AddChildCopy(mWheels, data);
}

EPrototypeChild* EVehiclePrototype::AddDoor(const EPrototypeChild& data)
{
    return AddChildCopy(mDoors, data);
}

EPrototypeChild* EVehiclePrototype::AddSuperstructure(const EPrototypeChild& data)
{
    return AddChildCopy(mSuperstructures, data);
}

void EVehiclePrototype::RemoveWheel(EPrototypeChild* wheel)
{
    RemoveChildFromList(mWheels, wheel);
}

void EVehiclePrototype::RemoveDoor(EPrototypeChild* door)
{
    RemoveChildFromList(mDoors, door);
}

void EVehiclePrototype::RemoveSuperstructure(EPrototypeChild* superstructure)
{
    RemoveChildFromList(mSuperstructures, superstructure);
}

void EVehiclePrototype::SetDriver(const EPrototype* prototype)
{
    // Keeps the file name and no pointer, so the driver's prototype need not outlive this call;
    // null clears the driver.
    mDriver = prototype != nullptr ? prototype->GetFileName() : BLWString(u"");
}
