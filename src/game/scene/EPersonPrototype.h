#pragma once
// The prototype of persons and animals (type 1): voice, gender, role, squad
// type, eight resistances, material and animal role after the base part.
// Its terrain types are always "Barricade No Shootblocker".

#include "game/scene/EPrototype.h"

class EPersonPrototype : public EPrototype
{
public:
    static constexpr int32_t kResistanceCount = 8;

    // Reads the file.
    EPersonPrototype(const BLWString& directory, const BLWString& path);
    // A new prototype, nothing read.
    EPersonPrototype(const BLWString& directory, const BLWString& name, const BLWString& path);
    EPersonPrototype(const EPersonPrototype& other);
    ~EPersonPrototype() override = default;

    // The base part, then the person's fields (nothing for itself).
    void Copy(const EPersonPrototype& source);
    void WriteElement(const PrototypeElement& root) const override;
    void ReadElement(const PrototypeElement& root) override;

    // saved
    int32_t mVoice = -1;
    int32_t mGender = 0;
    int32_t mRole = 0;
    int32_t mSquadType = 0;
    float mResistances[kResistanceCount] = {};
    BLString mMaterial;
    int32_t mAnimalRole = 0;

    // ---- Carry style (read by the fire boat's unloading) ----
    // How a carrier holds a person of this prototype: 2 over the shoulder,
    // anything else in front. Not part of the prototype file yet: 0 unless
    // code sets it.
    int32_t mCarryStyle = 0;
    // ---- end of carry style ----

private:
    void SetPersonTerrainTypes();
};

// The person prototype behind a prototype of the person kind; null for
// other kinds and for a plain prototype that only carries the kind.
inline const EPersonPrototype* AsPersonPrototype(const EPrototype* prototype)
{
    if (prototype == nullptr || prototype->GetType() != EPrototype::kTypePerson)
        return nullptr;
    return dynamic_cast<const EPersonPrototype*>(prototype);
}

// The gender names by the person prototype's gender index; empty outside.
inline const char* PersonGenderName(int32_t index)
{
    static const char* const kNames[] = {"Man", "Woman", "Kid", "Animal", "noGender"};
    return index >= 0 && index < 5 ? kNames[index] : "";
}

// The voice folder of the gender index: an index outside the table speaks
// with the voice of no gender.
inline const char* VoiceGenderName(int32_t index)
{
    constexpr int32_t kNoGender = 4;
    const char* name = PersonGenderName(index);
    return name[0] != '\0' ? name : PersonGenderName(kNoGender);
}
