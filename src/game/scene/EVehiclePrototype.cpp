#include "game/scene/EVehiclePrototype.h"

#include "game/scene/EScene.h"
#include "render/ParticleManager.h"

#include <algorithm>

namespace
{

using PartList = EVehiclePrototype::PartList;

void CopyParts(const PartList& from, PartList& to)
{
    to.clear();
    for (const auto& part : from)
    {
        if (part != nullptr)
            to.push_back(part->Clone());
    }
}

void RemovePart(PartList& list, EPrototypeChild* part)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [part](const auto& p) { return p.get() == part; });
    if (found != list.end())
        list.erase(found);
}

EPrototypeChild* FindPart(const PartList& list, int32_t id)
{
    for (const auto& part : list)
    {
        if (part->mId == id)
            return part.get();
    }
    return nullptr;
}

void WriteParts(const PrototypeElement& root, const char* name, const PartList& list)
{
    if (list.empty())
        return;
    PrototypeElement element = root.AddChild(name);
    for (const auto& part : list)
        part->Write(element);
}

void ReadParts(const PrototypeElement& root, const char* name, PartList& list, const BLWString& file)
{
    const PrototypeElement element = root.FirstChild(name);
    for (PrototypeElement child = element ? element.FirstChild("Child") : PrototypeElement(); child;
         child = child.NextSibling("Child"))
    {
        if (std::unique_ptr<EPrototypeChild> part = CreateChildFromElement(child, file))
            list.push_back(std::move(part));
    }
}

void ResolveParts(PartList& list)
{
    std::erase_if(list, [](const auto& part) { return !part->ResolvePrototype(); });
}

} // namespace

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
    CopyParts(source.mWheels, mWheels);
    CopyParts(source.mDoors, mDoors);
    CopyParts(source.mSuperstructures, mSuperstructures);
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

EPrototypeChild* EVehiclePrototype::FindChildById(int32_t id) const
{
    if (EPrototypeChild* child = EPrototype::FindChildById(id))
        return child;
    if (EPrototypeChild* door = FindPart(mDoors, id))
        return door;
    if (EPrototypeChild* wheel = FindPart(mWheels, id))
        return wheel;
    return FindPart(mSuperstructures, id);
}

void EVehiclePrototype::ResolveChildren()
{
    ResolveParts(mWheels);
    ResolveParts(mDoors);
    ResolveParts(mSuperstructures);
    EPrototype::ResolveChildren();
}

bool EVehiclePrototype::CollectPrototypeFiles(std::vector<BLWString>& list) const
{
    for (const PartList* parts : {&mWheels, &mDoors, &mSuperstructures})
    {
        for (const auto& part : *parts)
        {
            const EPrototype* prototype = part->GetPrototype();
            if (prototype == nullptr)
                continue;
            list.push_back(prototype->GetFileName());
            if (parts == &mSuperstructures && prototype != this)
                prototype->CollectPrototypeFiles(list);
        }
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
    ReadParts(root, "Wheels", mWheels, GetFileName());
    ReadParts(root, "Doors", mDoors, GetFileName());
    ReadParts(root, "Superstructures", mSuperstructures, GetFileName());
    mWreck = BLWString(u"");
    if (const PrototypeElement explosion = root.FirstChild("Explosion"))
        explosion.GetText("Wreck", mWreck);
    BLWString effect = GetExplosionEmitterName();
    if (effect.IsEmpty())
        effect = BLWString(binary ? u"explosioncar02" : u"explosioncar01");
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->LoadParticleEffect(effect.ToNarrow().GetText());
    root.GetText("Material", mMaterial);
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || scene->GetMaterial(mMaterial.GetText()) == nullptr)
        mMaterial = BLString("Car");
    mDriver = BLWString(u"");
    root.GetText("Driver", mDriver);
    mShotResistance = root.FloatOr("ResistanceShot", 0.0f);
    mPassengerCount = root.IntOr("NumPassengers", 0);
    mTransportCount = root.IntOr("NumTransports", 0);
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
    mWheels.push_back(data.Clone());
    return mWheels.back().get();
}

EPrototypeChild* EVehiclePrototype::AddDoor(const EPrototypeChild& data)
{
    mDoors.push_back(data.Clone());
    return mDoors.back().get();
}

EPrototypeChild* EVehiclePrototype::AddSuperstructure(const EPrototypeChild& data)
{
    mSuperstructures.push_back(data.Clone());
    return mSuperstructures.back().get();
}

void EVehiclePrototype::RemoveWheel(EPrototypeChild* wheel)
{
    RemovePart(mWheels, wheel);
}

void EVehiclePrototype::RemoveDoor(EPrototypeChild* door)
{
    RemovePart(mDoors, door);
}

void EVehiclePrototype::RemoveSuperstructure(EPrototypeChild* superstructure)
{
    RemovePart(mSuperstructures, superstructure);
}

void EVehiclePrototype::SetDriver(const EPrototype* prototype)
{
    mDriver = prototype != nullptr ? prototype->GetFileName() : BLWString(u"");
}
