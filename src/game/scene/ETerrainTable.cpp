/*
 * Reads terrain types from an XML file into a tree keyed by name and answers look-ups by name and
 * by movement class. Load empties the table, has ReadXml fill a new type for each element and
 * hands it to the tree, whose types live until Clear. GetTerrainType keeps a small cache of raw
 * pointers in front of the tree, so code that deletes types has to call Forget too. Pointers
 * handed out earlier dangle after Clear or the next Load.
 */
#include "game/scene/ETerrainTable.h"

#include "game/objects/EGenericObject.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

namespace
{

// The element of each movement class, in class order.
constexpr const char* kClassElements[kTerrainClassCount] = {
    "anything",     "car",      "truck",     "offroad",    "track",       "boat",        "ship",
    "diver",        "airplane", "civilian",  "squad",      nullptr,       "helilanding", "animal",
    "virtualfloor", "traffic",  "shootable", "seethrough", "forcestreet",
};

} // namespace

const char* GetTerrainClassElement(int32_t terrainClass)
{
    return terrainClass >= 0 && terrainClass < kTerrainClassCount ? kClassElements[terrainClass] : nullptr;
}

ETerrainType::ETerrainType() : mName("Unnamed") {}

void ETerrainType::ReadXml(const BLXmlElement* element)
{
    if (element == nullptr)
        return;
    const char16_t* name = element->Attribute("name");
    // A missing attribute replaces the constructor's "Unnamed" with an empty name, and that is
    // what Load tests to skip the element.
    mName = name != nullptr ? BLString(name) : BLString("");
    for (int32_t index = 0; index < kTerrainClassCount; ++index)
    {
        const char* tag = kClassElements[index];
        if (tag == nullptr)
            continue;
        // only the first child of the name counts, with or without a value
        const BLXmlElement* child = element->FirstChildElement(tag);
        if (child == nullptr)
            continue;
        if (const char16_t* value = child->Attribute("value"))
            mValues[index] = static_cast<float>(BLWtof(value));
    }
    ConsoleDebugPrintf("Terrain loaded: %s", mName.GetText() != nullptr ? mName.GetText() : "");
}

float ETerrainType::GetValue(const EGenericObject* object) const
{
    if (object == nullptr)
        return 0.0f;
    return GetValue(object->GetTerrainClass());
}

bool ETerrainType::IsFullyPassable() const
{
    for (int32_t index = 0; index < kTerrainClassCount; ++index)
    {
        const bool passable = index == kTerrainVirtualFloor ? mValues[index] > 0.0f : mValues[index] >= 1.0f;
        if (!passable)
            return false;
    }
    return true;
}

bool ETerrainType::IsWater() const
{
    // With car 0 and boat 1 this is water; with car 0.2 and boat 1 it is not, and neither is a
    // type where all four values are 0.
    return mValues[kTerrainCar] <= 0.0f &&
           (mValues[kTerrainBoat] > 0.0f || mValues[kTerrainShip] > 0.0f || mValues[kTerrainDiver] > 0.0f);
}

ETerrainTable::~ETerrainTable()
{
    Clear();
}

void ETerrainTable::Clear()
{
    Forget();
    for (TypeMap::Node* node = mTypes.First(); node != nullptr; node = mTypes.Next(node))
        delete node->mValue;
    mTypes.Clear();
}

void ETerrainTable::Forget()
{
    for (Remembered& entry : mRemembered)
        entry = Remembered();
}

bool ETerrainTable::Load(const char* path)
{
    // The path is stored before the file is opened, so after a failed load GetPath still gives the
    // path that was tried.
    mPath = path != nullptr ? path : "";
    Clear();
    BLXmlDocument document;
    if (!document.LoadFile(mPath.c_str()))
        return false;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return false;
    for (const BLXmlElement* element = root->FirstChildElement("terrain"); element != nullptr;
         element = element->NextSiblingElement("terrain"))
    {
        auto* type = new ETerrainType();
        type->ReadXml(element);
        // no look-up finds a type without a name
        if (type->mName.IsEmpty())
        {
            ConsolePrintf("!ETerrainTable::Load: a terrain type without a name in %s is skipped",
                          mPath.c_str());
            delete type;
            continue;
        }
        // the first of two equal names wins
        if (mTypes.Find(type->mName) != nullptr || mTypes.Insert(type->mName, type) == nullptr)
            delete type;
    }
    Forget();
    return true;
}

ETerrainType* ETerrainTable::GetTerrainType(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    // the same spelling finds the same type
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    // The hash only picks one of the 16 slots: "a" hashes to 0xE40C292C and lands in slot 12.
    // Different names can share a slot, so the stored name is compared before its type is
    // returned.
    Remembered& entry = mRemembered[hash % kRemembered];
    if (entry.used && entry.name == name)
        return entry.type;
    ETerrainType* type = mTypes.FindValue(BLString(name));
    // A miss overwrites whatever the slot held. Unknown names are remembered as well, with a null
    // type, so asking for them again does not search the tree.
    entry.name = name;
    entry.type = type;
    entry.used = true;
    return type;
}
