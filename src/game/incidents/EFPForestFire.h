#pragma once
// The fires that start at places the map designer marked: the forest fire
// sets a tree named "FORESTFIRE" fully alight and spreads at once to the
// forest fire objects of the plain objects around it; the Christmas trees
// (plain objects named "Christmastree") stay hidden from the start until a
// December day, outside the holidays, shows some of them burning. Both end
// by the fire status check; the Christmas trees also unlock their
// achievement then, solved or not. Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>
#include <vector>

class EGenericObject;
class EMaterial;

class EFPForestFire final : public EFreeplayEvent
{
public:
    EFPForestFire();
    ~EFPForestFire() override = default;

    // The base record, BurnRange, the tree count (unsigned) and ids; the
    // forest materials come from the scene again. A short record changes
    // nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The base's area; the marked trees; the forest materials.
    void Prepare() override;
    // "BurnRange" (world units as the file gives them, 10 in the defaults
    // pass); true only with the base keys and the range.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 without a tree that may burn; else 2 with the tree's position.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    int32_t GetScore() override;
    void CheckStatus() override;

    const std::vector<int32_t>& GetTreeIds() const { return mTreeIds; }
    const std::vector<EMaterial*>& GetForestMaterials() const { return mForestMaterials; }
    float GetBurnRange() const { return mBurnRange; }

private:
    void CollectForestMaterials();

    // saved
    std::vector<int32_t> mTreeIds;
    // the file's value; before the first defaults pass a small range of our
    // choosing
    float mBurnRange = 10.0f;
    // derived (rebuilt after load)
    std::vector<EMaterial*> mForestMaterials;
};

class EFPChristmastreeBurn final : public EFreeplayEvent
{
public:
    EFPChristmastreeBurn();
    ~EFPChristmastreeBurn() override = default;

    // The base record, the tree count and ids, IgnoreDate (a byte),
    // MinBurnTrees and MaxBurnTrees. Reading appends the ids; a short
    // record changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The base's area; every Christmas tree flagged invisible and hidden.
    void Prepare() override;
    // "MinBurnTrees", "MaxBurnTrees" and "IgnoreDate", none with a
    // default; true only with the base keys and all three.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 out of season (unless IgnoreDate), with too few trees, or with a
    // tree count that cannot be drawn (MaxBurnTrees below MinBurnTrees, or
    // a drawn count below 1); else 2 with the first tree chosen.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    int32_t GetScore() override;
    // The fire status check; its end unlocks the Christmas achievement.
    void CheckStatus() override;

    const std::vector<int32_t>& GetTreeIds() const { return mTreeIds; }
    bool IsIgnoringDate() const { return mIgnoreDate; }
    int32_t GetMinBurnTrees() const { return mMinBurnTrees; }
    int32_t GetMaxBurnTrees() const { return mMaxBurnTrees; }

    // Whether a Christmas tree may burn on the date: December, but not on
    // the 24th to the 26th.
    static bool IsInSeason(int32_t month, int32_t day);

private:
    // saved
    std::vector<int32_t> mTreeIds;
    bool mIgnoreDate = false;
    int32_t mMinBurnTrees = 1;
    int32_t mMaxBurnTrees = 1;
};
