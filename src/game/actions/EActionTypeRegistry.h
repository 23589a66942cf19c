#pragma once
// EActionTypeRegistry: the action classes by name and by type id.
//
// Contracts:
// - The 144 class names below are fixed, in this order; a class's type id is
//   its 1-based position, the same on every machine (the network state of an
//   object carries the head action's id as one byte). 0 means no action.
//   Ids are never saved: action lists are saved by class name.
// - FindByName knows every name at once, whether or not its class exists in
//   this build; CreateByName makes an action only once a creator has joined
//   the name's entry (null before).
// - Every creator is also a registration of the base library's class
//   factory, through which saved and recorded actions are made again
//   (BLClassFactory::CreateByName).
// - An action class states its registered name once, with VX_ACTION_CLASS,
//   and adds one line to RegisterActionClasses (EActionClasses.cpp); the
//   registry runs that list when it is made, which happens during static
//   initialisation, before any action is made.
// Main thread only.

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class EAction;

inline constexpr int32_t kActionTypeCount = 144;

// The registered class names, type id - 1 as the index. 105 has no "EAction"
// prefix; the order is not alphabetical.
inline constexpr std::array<const char*, kActionTypeCount> kActionTypeNames = {
    "EActionPrepareAim",                    // 1
    "EActionAim",                           // 2
    "EActionAimEnd",                        // 3
    "EActionAppear",                        // 4
    "EActionArrestPerson",                  // 5
    "EActionBasketDown",                    // 6
    "EActionBasketUp",                      // 7
    "EActionBecomeDead",                    // 8
    "EActionBecomeGangster",                // 9
    "EActionBecomeInjured",                 // 10
    "EActionBeeAttack",                     // 11
    "EActionBomb",                          // 12
    "EActionBusWait",                       // 13
    "EActionCallDog",                       // 14
    "EActionCannonExtinguish",              // 15
    "EActionCheckFreeConnector",            // 16
    "EActionCheckMolotov",                  // 17
    "EActionCheckSeat",                     // 18
    "EActionCheckVictim",                   // 19
    "EActionChopperCrash",                  // 20
    "EActionContaminationByObject",         // 21
    "EActionContaminationByVehicle",        // 22
    "EActionCool",                          // 23
    "EActionCrossBridge",                   // 24
    "EActionDeinstall",                     // 25
    "EActionDeleteOwner",                   // 26
    "EActionDisappear",                     // 27
    "EActionRemoveEquipment",               // 28
    "EActionDive",                          // 29
    "EActionDogDig",                        // 30
    "EActionDoorSplinter",                  // 31
    "EActionDroneFlyUp",                    // 32
    "EActionDrop",                          // 33
    "EActionDropWithCrane",                 // 34
    "EActionEmitParticles",                 // 35
    "EActionEmptyBoat",                     // 36
    "EActionEnablePhysXActor",              // 37
    "EActionEnterBasket",                   // 38
    "EActionEnterCar",                      // 39
    "EActionEnterHouse",                    // 40
    "EActionEquipmentToObject",             // 41
    "EActionEquipWeapon",                   // 42
    "EActionEvacuate",                      // 43
    "EActionEvacuatePerson",                // 44
    "EActionEvade",                         // 45
    "EActionExamineVehicle",                // 46
    "EActionExecuteCommand",                // 47
    "EActionExtinguish",                    // 48
    "EActionFightPerson",                   // 49
    "EActionFindGangster",                  // 50
    "EActionFindPath",                      // 51
    "EActionFistFight",                     // 52
    "EActionFlashExplosion",                // 53
    "EActionFlyTo",                         // 54
    "EActionFollow",                        // 55
    "EActionGetDog",                        // 56
    "EActionGetEquipment",                  // 57
    "EActionHalt",                          // 58
    "EActionHeliFollow",                    // 59
    "EActionInstall",                       // 60
    "EActionInterruptAnim",                 // 61
    "EActionJump",                          // 62
    "EActionJumpOnPad",                     // 63
    "EActionJumppadBlowup",                 // 64
    "EActionLeaveCar",                      // 65
    "EActionLeaveHouse",                    // 66
    "EActionLeaveHouseByJumppad",           // 67
    "EActionLetDownEngineer",               // 68
    "EActionLetDownOnRope",                 // 69
    "EActionLetDownPolice",                 // 70
    "EActionLiftDown",                      // 71
    "EActionLiftPerson",                    // 72
    "EActionLiftWithCrane",                 // 73
    "EActionLiftWithRope",                  // 74
    "EActionLightOn",                       // 75
    "EActionLinkPerson",                    // 76
    "EActionLoadUp",                        // 77
    "EActionLoadUpIntoVehicle",             // 78
    "EActionMove",                          // 79
    "EActionMoveBucket",                    // 80
    "EActionMoveToPoint",                   // 81
    "EActionMoveWithDog",                   // 82
    "EActionMoveWithHose",                  // 83
    "EActionNegotiate",                     // 84
    "EActionNOP",                           // 85
    "EActionOpenDoor",                      // 86
    "EActionPickpocketing",                 // 87
    "EActionPickUp",                        // 88
    "EActionPlanate",                       // 89
    "EActionPlantBomb",                     // 90
    "EActionPull",                          // 91
    "EActionPush",                          // 92
    "EActionPutFollowerInCar",              // 93
    "EActionPutInBase",                     // 94
    "EActionPutInCar",                      // 95
    "EActionRedirect",                      // 96
    "EActionRedirectCar",                   // 97
    "EActionRepair",                        // 98
    "EActionReturnToBase",                  // 99
    "EActionRotateTarget",                  // 100
    "EActionScout",                         // 101
    "EActionSendPeople",                    // 102
    "EActionSetInitialPosition",            // 103
    "EActionSetPlacement",                  // 104
    "SetPositionAndRotationAndInterpolate", // 105
    "EActionSetStunned",                    // 106
    "EActionShoot",                         // 107
    "EActionShootRocket",                   // 108
    "EActionShowHide",                      // 109
    "EActionShowIfNotColliding",            // 110
    "EActionStandUp",                       // 111
    "EActionStartFlightWithCar",            // 112
    "EActionStartFWDrone",                  // 113
    "EActionStopPulling",                   // 114
    "EActionStopUseCannon",                 // 115
    "EActionSwitchAnim",                    // 116
    "EActionTag",                           // 117
    "EActionAskPerson",                     // 118
    "EActionThrow",                         // 119
    "EActionThrowMolotov",                  // 120
    "EActionThrowStone",                    // 121
    "EActionTreatPerson",                   // 122
    "EActionTreeChopped",                   // 123
    "EActionTurnBase",                      // 124
    "EActionTurnTo",                        // 125
    "EActionUnfastenPerson",                // 126
    "EActionUnitArrived",                   // 127
    "EActionUnlinkPerson",                  // 128
    "EActionUnload",                        // 129
    "EActionUnloadPerson",                  // 130
    "EActionUnloadTransEvac",               // 131
    "EActionUpdateEnteredHouse",            // 132
    "EActionUse",                           // 133
    "EActionUseCannon",                     // 134
    "EActionUseEquipment",                  // 135
    "EActionUsePath",                       // 136
    "EActionWait",                          // 137
    "EActionWaterOff",                      // 138
    "EActionWaterOn",                       // 139
    "EActionWaveHelp",                      // 140
    "EActionWolfAttack",                    // 141
    "EActionWolfpackWait",                  // 142
    "EActionZombieBite",                    // 143
    "EActionInstallAndSaveWithDLK",         // 144
};

// The type id of a registered name, exact case; 0 when it is none of the
// table's. For the class declarations, which fix their id at compile time.
constexpr uint8_t ActionTypeIdOf(std::string_view name)
{
    for (int32_t i = 0; i < kActionTypeCount; ++i)
    {
        if (name == kActionTypeNames[static_cast<size_t>(i)])
            return static_cast<uint8_t>(i + 1);
    }
    return 0;
}

// Makes new actions of one class by name: the action is constructed with its
// defaults and carries the creator's name as its instance name; it is not
// initialised and not queued.
class EActionCreator : public NamedRegistration
{
public:
    explicit EActionCreator(const char* name) : NamedRegistration(name) {}
    NamedInstance* Create() override;
    virtual EAction* CreateAction() = 0;
};

template <typename T>
class EActionCreatorOf final : public EActionCreator
{
public:
    explicit EActionCreatorOf(const char* name) : EActionCreator(name) {}
    EAction* CreateAction() override
    {
        T* action = new T();
        action->SetInstanceName(GetName());
        return action;
    }
};

// Made on first use; deleted by its exit holder at process end.
class EActionTypeRegistry : public BLSingletonOnFirstUse<EActionTypeRegistry>
{
public:
    // The table's names, each without a creator, then the classes of
    // RegisterActionClasses.
    EActionTypeRegistry();
    virtual ~EActionTypeRegistry();

    // A creator under one of the table's names joins that entry (the first
    // creator of a name keeps it); any other, or a second creator of a taken
    // name, is appended after the entries. Answers the type id, the same for
    // the same creator again, or 0 for null or when 255 ids are taken.
    uint8_t Add(EActionCreator* creator);

    // The id of the first entry of that name, ignoring case; 0 when none.
    uint8_t FindByName(const char* className) const;
    // The registered name of an id; null for 0 and unknown ids.
    const char* GetName(uint8_t typeId) const;
    // The creator that joined the id's entry; null when none has.
    EActionCreator* GetCreator(uint8_t typeId) const;
    // A new action from the creator of that name (ignoring case); null for an
    // unknown name or before the class has joined.
    EAction* CreateByName(const char* className) const;
    // The entries: the table's 144 and what was appended.
    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }

private:
    struct Entry
    {
        BLString mName;
        EActionCreator* mCreator = nullptr;
    };

    uint8_t Append(const char* className, EActionCreator* creator);

    std::vector<Entry> mEntries;
};

// Registers an action class: its creator (made once, destroyed at exit) in
// the class factory and in the registry. Answers the class's type id.
template <typename T>
uint8_t RegisterAction(EActionTypeRegistry& registry)
{
    static EActionCreatorOf<T> creator(T::StaticClassName());
    BLClassFactory::GetInstance()->Register(&creator);
    return registry.Add(&creator);
}

// The action classes of this build, in the table's order (EActionClasses.cpp).
void RegisterActionClasses(EActionTypeRegistry& registry);

// The members every action class has, from its registered name (one of the
// table's, exact case): the type id and the class name as class-wide values
// and as the two getters. Put it first in the class body; it leaves the
// access public.
//   class EActionWait : public EAction
//   {
//       VX_ACTION_CLASS("EActionWait")
//       ...
#define VX_ACTION_CLASS(registeredName)                                                                      \
public:                                                                                                      \
    static constexpr uint8_t kTypeId = ActionTypeIdOf(registeredName);                                       \
    static_assert(kTypeId != 0, "not one of the registered action class names");                             \
    static constexpr uint8_t StaticTypeId()                                                                  \
    {                                                                                                        \
        return kTypeId;                                                                                      \
    }                                                                                                        \
    static constexpr const char* StaticClassName()                                                           \
    {                                                                                                        \
        return kActionTypeNames[kTypeId - 1];                                                                \
    }                                                                                                        \
    uint8_t GetTypeId() const override                                                                       \
    {                                                                                                        \
        return kTypeId;                                                                                      \
    }                                                                                                        \
    const char* GetClassName() const override                                                                \
    {                                                                                                        \
        return StaticClassName();                                                                            \
    }
