// The scene's data tables: materials, the adult animation set and
// the mission infos, each read from and written to its file below
// "mod:Specs".

#include "game/scene/EMaterial.h"
#include "game/scene/EScene.h"
#include "game/scene/PrototypeAnimation.h"
#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

#include <algorithm>

// --- materials ---

void EScene::ClearMaterials()
{
    // The map holds plain pointers that the scene owns, so the materials are deleted while the
    // nodes can still be walked.
    for (MaterialMap::Node* node = mMaterials.First(); node != nullptr; node = mMaterials.Next(node))
        delete node->mValue;
    mMaterials.Clear();
    // Materials taken out by RemoveMaterial live until here. No pointer to a material, current or
    // retired, may be used after this call.
    for (EMaterial* material : mRetiredMaterials)
        delete material;
    mRetiredMaterials.clear();
}

// Replaces the whole table, even when the file cannot be read; in that case only "Standard" is
// left.
void EScene::LoadMaterials()
{
    ClearMaterials();
    BLXmlDocument document;
    // A failed load does not return early: the null root skips the loop and the fallback below
    // still runs.
    const BLXmlElement* root = document.LoadFile(kMaterialsFile) ? document.RootElement() : nullptr;
    if (root == nullptr)
        ConsolePrintf("!Failed to open material definitions.");
    for (const BLXmlElement* element = root != nullptr ? root->FirstChildElement("material") : nullptr;
         element != nullptr; element = element->NextSiblingElement("material"))
    {
        auto* material = new EMaterial();
        material->ReadXml(element);
        // The first material of a name wins. A later one, or one the map did not take, has no
        // owner and is deleted here.
        if (mMaterials.Find(material->mName) != nullptr ||
            mMaterials.Insert(material->mName, material) == nullptr)
            delete material;
    }
    // fire objects fall back to "Standard": it is there even without a file
    if (mMaterials.Find(BLString("Standard")) == nullptr)
    {
        // Built in memory only; it reaches the file with the next SaveMaterials.
        auto* standard = new EMaterial();
        standard->mName = "Standard";
        standard->mCombustion = 10000.0f;
        standard->mMaxTemperature = 200.0f;
        standard->mBurnTime = 120.0f;
        standard->mChargeTime = 50.0f;
        standard->mCooling = 10.0f;
        standard->mHeatResistance = 0.0f;
        if (mMaterials.Insert(standard->mName, standard) == nullptr)
            delete standard;
    }
}

// Writes to kMaterialsSaveFile, whereas LoadMaterials reads kMaterialsFile: a change to either
// constant has to consider the other.
bool EScene::SaveMaterials() const
{
    BLXmlDocument document;
    auto* root = new BLXmlElement("Materials");
    if (root == nullptr)
        return false;
    document.AppendChild(root);
    for (MaterialMap::Node* node = mMaterials.First(); node != nullptr; node = mMaterials.Next(node))
        node->mValue->WriteXml(root);
    return document.SaveFile(kMaterialsSaveFile);
}

// The scene keeps ownership of the result. The pointer outlasts RemoveMaterial, but not the next
// ClearMaterials or LoadMaterials.
EMaterial* EScene::GetMaterial(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    return mMaterials.FindValue(BLString(name));
}

// Returns null when the name is taken, not the existing material. A new one is saved at once, and
// it is returned even if that save fails.
EMaterial* EScene::AddMaterial(const char* name)
{
    const BLString key(name != nullptr ? name : "");
    if (mMaterials.Find(key) != nullptr)
        return nullptr;
    auto* material = new EMaterial();
    material->mName = key;
    if (mMaterials.Insert(key, material) == nullptr)
    {
        delete material;
        return nullptr;
    }
    SaveMaterials();
    return material;
}

// The table is written out even when no material has the name.
void EScene::RemoveMaterial(const char* name)
{
    MaterialMap::Node* node = name != nullptr ? mMaterials.Find(BLString(name)) : nullptr;
    if (node != nullptr)
    {
        // fire objects may still point at it: retired, not deleted
        mRetiredMaterials.push_back(node->mValue);
        mMaterials.Remove(node->mKey);
    }
    SaveMaterials();
}

// Called after the caller has changed mName: the map still files the material under its old name,
// and this brings the key in step. It does not save.
void EScene::RenameMaterial(EMaterial* material)
{
    if (material == nullptr)
        return;
    MaterialMap::Node* entry = nullptr;
    // Searched by pointer, because mName no longer tells the key the entry is filed under.
    for (MaterialMap::Node* node = mMaterials.First(); node != nullptr; node = mMaterials.Next(node))
    {
        if (node->mValue == material)
        {
            entry = node;
            break;
        }
    }
    // A material that is not in the table, such as a retired one, is left alone.
    if (entry == nullptr)
        return;
    MaterialMap::Node* holder = mMaterials.Find(material->mName);
    // An unchanged name also lands here and is simply filed again.
    if (holder == entry)
    {
        // the same name in another case: filed anew under the new spelling
        const BLString oldKey = entry->mKey;
        mMaterials.Remove(oldKey);
        mMaterials.Insert(material->mName, material);
        return;
    }
    if (holder != nullptr)
    {
        // another material has the name: this one keeps its old name and
        // its entry, so that the next save still holds it
        ConsolePrintf("!Material name already in use: %s", material->mName.GetText());
        material->mName = entry->mKey;
        return;
    }
    // The new name is free. For a material renamed from "Wood" to "Stone", the key "Wood" is
    // copied, its entry removed and the same object filed under "Stone", so pointers to it stay
    // valid.
    const BLString oldKey = entry->mKey;
    mMaterials.Remove(oldKey);
    mMaterials.Insert(material->mName, material);
}

// --- adult animation set ---

void EScene::ClearAdultAnimations()
{
    // Nothing is retired here, unlike with materials: pointers from GetAdultAnimation end with
    // this call.
    for (AnimationMap::Node* node = mAdultAnimations.First(); node != nullptr;
         node = mAdultAnimations.Next(node))
        delete node->mValue;
    mAdultAnimations.Clear();
}

void EScene::LoadAnimationInfo()
{
    BLXmlDocument document;
    if (!document.LoadFile(kAnimationInfoFile))
        return;
    const BLXmlElement* root = document.RootElement();
    if (root == nullptr)
        return;
    // Cleared only once the file has a root, so a missing or unreadable file keeps the current
    // set. A root without "adultset" leaves the set empty.
    ClearAdultAnimations();
    const BLXmlElement* set = root->FirstChildElement("adultset");
    for (const BLXmlElement* element = set != nullptr ? set->FirstChildElement("animation") : nullptr;
         element != nullptr; element = element->NextSiblingElement("animation"))
    {
        const char16_t* name = element->Attribute("name");
        if (name == nullptr || name[0] == 0)
            continue;
        auto* entry = new PrototypeAnimation();
        entry->mName = BLString(name);
        int32_t mode = 0;
        element->Attribute("mode", &mode);
        entry->mMode = mode;
        // Without the attribute the speed keeps the value the constructor gave it.
        if (const char16_t* speed = element->Attribute("speed"))
            entry->mSpeed = static_cast<float>(BLWtof(speed));
        int32_t flag = 0;
        // Only the number 1 switches a flag on; 2 counts as off, just like a missing attribute.
        entry->mAnimateAlways = element->Attribute("animatealways", &flag) != nullptr && flag == 1;
        // Reset so that a 1 read for "animatealways" cannot carry over.
        flag = 0;
        entry->mForceUnique = element->Attribute("forceunique", &flag) != nullptr && flag == 1;
        // As with materials, the first entry of a name is kept and later ones are deleted.
        if (mAdultAnimations.Find(entry->mName) != nullptr ||
            mAdultAnimations.Insert(entry->mName, entry) == nullptr)
            delete entry;
    }
}

bool EScene::SaveAnimationInfo() const
{
    // The path is given here, which is why SaveFile below takes none.
    BLXmlDocument document(kAnimationInfoFile);
    auto* root = new BLXmlElement("animationinfo");
    if (root == nullptr)
        return false;
    document.AppendChild(root);
    // An empty set writes the root alone, which LoadAnimationInfo reads back as an empty set.
    if (!mAdultAnimations.IsEmpty())
    {
        auto* set = new BLXmlElement("adultset");
        if (set == nullptr)
            return false;
        root->AppendChild(set);
        for (AnimationMap::Node* node = mAdultAnimations.First(); node != nullptr;
             node = mAdultAnimations.Next(node))
        {
            const PrototypeAnimation* entry = node->mValue;
            auto* element = new BLXmlElement("animation");
            if (element == nullptr)
                return false;
            element->SetAttribute("name", entry->mName.GetText() != nullptr ? entry->mName.GetText() : "");
            element->SetAttribute("mode", entry->mMode);
            // One decimal is kept: a speed of 1.27 is written as "1.3" and loads as 1.3.
            element->SetAttribute("speed", BLString().Format("%.1f", static_cast<double>(entry->mSpeed)));
            // Flags are written as 1 or 0 because the loader compares with 1.
            element->SetAttribute("animatealways", entry->mAnimateAlways ? 1 : 0);
            element->SetAttribute("forceunique", entry->mForceUnique ? 1 : 0);
            set->AppendChild(element);
        }
    }
    return document.SaveFile();
}

// The result belongs to the scene and is valid until the set is cleared or loaded again.
PrototypeAnimation* EScene::GetAdultAnimation(const char* name) const
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    return mAdultAnimations.FindValue(BLString(name));
}

// --- mission infos ---

void EScene::ClearMissionInfos()
{
    for (MissionInfoMap::Node* node = mMissionInfos.First(); node != nullptr; node = mMissionInfos.Next(node))
        delete node->mValue;
    mMissionInfos.Clear();
}

void EScene::LoadMissionInfos()
{
    // Cleared before the file is opened, so a failed load leaves no mission infos, whereas
    // LoadAnimationInfo would keep its old set.
    ClearMissionInfos();
    BLXmlDocument document;
    if (!document.LoadFile(kMissionInfosFile))
        return;
    const BLXmlElement* root = document.RootElement();
    const BLXmlElement* missions = root != nullptr ? root->FirstChildElement("missions") : nullptr;
    if (missions == nullptr)
        return;
    for (const BLXmlElement* element = missions->FirstChildElement("mission"); element != nullptr;
         element = element->NextSiblingElement("mission"))
    {
        auto* info = new MissionInfo();
        // The index is the map key and has to be read before the lookup below.
        element->Attribute("index", &info->mIndex);
        element->Attribute("posx", &info->mPosX);
        element->Attribute("posy", &info->mPosY);
        element->Attribute("sizex", &info->mSizeX);
        element->Attribute("sizey", &info->mSizeY);
        element->Attribute("pointx", &info->mPointX);
        element->Attribute("pointy", &info->mPointY);
        // If two missions share an index, the first in the file stays.
        if (mMissionInfos.Find(info->mIndex) != nullptr ||
            mMissionInfos.Insert(info->mIndex, info) == nullptr)
            delete info;
    }
}

// The attribute names have to match those in LoadMissionInfos, which reads the same file.
bool EScene::SaveMissionInfos() const
{
    BLXmlDocument document;
    document.InsertEndChild(BLXmlDeclaration("1.0", "", ""));
    auto* root = new BLXmlElement("infos");
    auto* missions = new BLXmlElement("missions");
    // Neither element is linked to the document yet, so both are freed by hand; deleting the null
    // one does nothing. Once appended, they belong to the document.
    if (root == nullptr || missions == nullptr)
    {
        delete root;
        delete missions;
        return false;
    }
    document.AppendChild(root);
    root->AppendChild(missions);
    for (MissionInfoMap::Node* node = mMissionInfos.First(); node != nullptr; node = mMissionInfos.Next(node))
    {
        const MissionInfo* info = node->mValue;
        auto* element = new BLXmlElement("mission");
        // Leaves before SaveFile, so the file on disk is not touched by a half-built document.
        if (element == nullptr)
            return false;
        element->SetAttribute("index", info->mIndex);
        element->SetAttribute("posx", info->mPosX);
        element->SetAttribute("posy", info->mPosY);
        element->SetAttribute("sizex", info->mSizeX);
        element->SetAttribute("sizey", info->mSizeY);
        element->SetAttribute("pointx", info->mPointX);
        element->SetAttribute("pointy", info->mPointY);
        missions->AppendChild(element);
    }
    return document.SaveFile(kMissionInfosFile);
}
