#pragma once
// The equipment fetch commands: a squad member takes one piece of equipment,
// from an object or vehicle that holds it (the source commands) or where he
// stands (the small items). Each is built with its row of the command set
// (ECommandSet.cpp).
//
// - Source commands walk to the source and take the equipment there; a
//   firefighter whose hose is coupled first walks back along it, takes it
//   off and puts on his gloves.
// - The wrapper commands replace the public checks and the execution: the
//   generic target rules of ECommand do not run for them.
// - Executions of the self and wrapper commands queue nothing while the
//   unit cannot take a new order.
// Main thread only.

#include "game/commands/ECommand.h"

// The source commands.
class ECommandFetchFromSource : public ECommand
{
public:
    int32_t GetEquipment() const { return mRules.mEquipment; }

protected:
    // The equipment, the mission counter of its sources that must be
    // positive, and the member's own rules.
    struct Rules
    {
        int32_t mEquipment;
        const char* mCounter;
        // No laid hose (the actor and the target check).
        bool mWithoutHose;
        // Refused while the command bar holds a picked object.
        bool mNoPickedObject;
        // A destroyed vehicle is no source.
        bool mRefusesDestroyed;
        // Straight to the source, also with a coupled hose.
        bool mDirect;
    };
    ECommandFetchFromSource(const char* name, const Rules& rules);

    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;

    Rules mRules;
};

class ECommandGetChainsaw : public ECommandFetchFromSource
{
public:
    ECommandGetChainsaw();
};

class ECommandGetExtinguisher : public ECommandFetchFromSource
{
public:
    ECommandGetExtinguisher();
};

class ECommandGetFirehose : public ECommandFetchFromSource
{
public:
    ECommandGetFirehose();
};

class ECommandGetJumppad : public ECommandFetchFromSource
{
public:
    ECommandGetJumppad();
};

class ECommandGetRoadBlock : public ECommandFetchFromSource
{
public:
    ECommandGetRoadBlock();
};

class ECommandGetShears : public ECommandFetchFromSource
{
public:
    ECommandGetShears();
};

class ECommandGetFlashgrenade : public ECommand
{
public:
    ECommandGetFlashgrenade();

protected:
    bool CheckActorImpl(GameObject& unit) override;
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override;
};

class ECommandGetGloves : public ECommand
{
public:
    ECommandGetGloves();

    bool CheckActor(EGenericObject* unit) override;
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;
};

// The small items taken where the unit stands.
class ECommandFetchSmallItem : public ECommand
{
public:
    bool CheckActor(EGenericObject* unit) override;
    // The unit alone decides; the target is not looked at.
    bool CheckTarget(EGenericObject* unit, EActor* target, int32_t childId) override;
    void Execute(EGenericObject* unit, EActor* target, int32_t childId) override;

protected:
    ECommandFetchSmallItem(const char* name, int32_t equipment, bool withoutHose);

    int32_t mEquipment;
    bool mWithoutHose;
};

class ECommandGetHandcuffs : public ECommandFetchSmallItem
{
public:
    ECommandGetHandcuffs();
};

class ECommandGetBarrierTape : public ECommandFetchSmallItem
{
public:
    ECommandGetBarrierTape();
};

class ECommandGetMegaphone : public ECommandFetchSmallItem
{
public:
    ECommandGetMegaphone();
};

class ECommandGetRedirectSign : public ECommandFetchSmallItem
{
public:
    ECommandGetRedirectSign();
};
