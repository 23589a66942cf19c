/*
 * Adds a person's own values to the base prototype and takes them through copying, writing and
 * reading, each time after the base part. The two constructors that take a path finish by giving
 * the fixed terrain type to every burn stage. Reading swaps a material the scene does not know for
 * "Person".
 */
#include "game/scene/EPersonPrototype.h"

#include "game/scene/EScene.h"

namespace
{

bool MaterialExists(const BLString& name)
{
    // With no scene, every name counts as unknown.
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetMaterial(name.GetText()) != nullptr;
}

} // namespace

// The load waits for this body, since the base constructor cannot reach this class's ReadElement.
EPersonPrototype::EPersonPrototype(const BLWString& directory, const BLWString& path)
    : EPrototype(kTypePerson, directory, path, LoadMode::kNoLoad)
{
    (void)Load(path);
    // Comes after the load, so that it has the last word over terrain names set while reading.
    SetPersonTerrainTypes();
}

EPersonPrototype::EPersonPrototype(const BLWString& directory, const BLWString& name, const BLWString& path)
    : EPrototype(kTypePerson, directory, name, path)
{
    SetPersonTerrainTypes();
}

EPersonPrototype::EPersonPrototype(const EPersonPrototype& other)
    : EPrototype(kTypePerson, other.GetDirectory(), other.GetName(), other.GetFileName())
{
    Copy(other);
}

void EPersonPrototype::SetPersonTerrainTypes()
{
    for (int32_t k = 0; k < kBurnStageCount; ++k)
        SetTerrainType(k, BLString("Barricade No Shootblocker"));
}

void EPersonPrototype::Copy(const EPersonPrototype& source)
{
    if (&source == this)
        return;
    AssignBase(source);
    mVoice = source.mVoice;
    mGender = source.mGender;
    mRole = source.mRole;
    mSquadType = source.mSquadType;
    for (int32_t k = 0; k < kResistanceCount; ++k)
        mResistances[k] = source.mResistances[k];
    mMaterial = source.mMaterial;
    mAnimalRole = source.mAnimalRole;
}

void EPersonPrototype::WriteElement(const PrototypeElement& root) const
{
    EPrototype::WriteElement(root);
    root.SetInt("Voice", mVoice);
    root.SetInt("Gender", mGender);
    root.SetInt("Role", mRole);
    root.SetInt("SquadType", mSquadType);
    PrototypeElement resistance = root.AddChild("Resistance");
    for (int32_t k = 0; k < kResistanceCount; ++k)
    {
        PrototypeElement type = resistance.AddChild("Type");
        type.SetInt("index", k);
        // two decimals: whole numbers would lose a resistance of 0.75
        type.SetFloat("value", mResistances[k], "%.2f");
    }
    root.SetText("Material", mMaterial);
    root.SetInt("AnimalRole", mAnimalRole);
}

void EPersonPrototype::ReadElement(const PrototypeElement& root)
{
    EPrototype::ReadElement(root);
    // Missing values go back to their defaults here, so reading into a used prototype leaves no
    // old voice, gender or role.
    mVoice = root.IntOr("Voice", -1);
    mGender = root.IntOr("Gender", 0);
    mRole = root.IntOr("Role", 0);
    if (root.IsBinary())
        root.GetInt("SquadType", mSquadType);
    else
        mSquadType = root.IntOr("SquadType", 0);
    if (const PrototypeElement resistance = root.FirstChild("Resistance"))
    {
        for (PrototypeElement type = resistance.FirstChild("Type"); type; type = type.NextSibling("Type"))
        {
            // The entry's index, not its position, picks the slot, so the order is free. An index
            // below 0 or above 7 is skipped, slots without an entry keep their value, and an entry
            // with no index counts as 0.
            const int32_t index = type.IntOr("index", 0);
            if (index >= 0 && index < kResistanceCount)
                type.GetFloat("value", mResistances[index]);
        }
    }
    root.GetText("Material", mMaterial);
    if (!MaterialExists(mMaterial))
        mMaterial = BLString("Person");
    mAnimalRole = root.IntOr("AnimalRole", 0);
    if (root.IsBinary())
        SetPersonTerrainTypes();
}
