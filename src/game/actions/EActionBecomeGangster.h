#pragma once
// EActionBecomeGangster: the owner person turns into a gangster with a
// behaviour and an escape mode (the getaway car's passengers, mission
// scripts). Done after one update, also for an owner that is no person.
// Main thread only.

#include "game/actions/EAction.h"
#include "game/actions/EActionPushTraits.h"
#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>

class EArchive;
struct EActionInfo;

class EActionBecomeGangster : public EAction
{
    VX_ACTION_CLASS("EActionBecomeGangster")

public:
    // The archive version from which the escape option is saved; older
    // records keep the default (true).
    static constexpr int32_t kEscapeOptionVersion = 280;

    using EAction::Init;
    // Stores the behaviour, the escape flag and the escape option (the
    // third value of the person's escape-mode switch); true unless the base
    // refuses.
    bool Init(EGenericObject* owner, uint32_t behaviour, bool escape, bool escapeOption);
    // The form pushed by class name.
    bool InitBecomeGangster(EGenericObject* owner, int32_t behaviour, bool escape,
                            bool escapeOption) override;

    int32_t Update() override;
    // Word 0 the behaviour, word 1 the escape flag.
    void GetInfo(EActionInfo* info) const override;
    // The common part, then the behaviour (unsigned 32-bit), the escape
    // flag and, in archives of kEscapeOptionVersion on, the escape option.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    uint32_t GetBehaviour() const { return mBehaviour; }
    bool GetEscape() const { return mEscape; }
    bool GetEscapeOption() const { return mEscapeOption; }

private:
    uint32_t mBehaviour = 1;
    bool mEscape = false;
    bool mEscapeOption = true;
};

// Pushed with the behaviour, the escape flag and the escape option.
template <>
struct EActionPushTraits<EActionBecomeGangster> : EActionPushDefaults<EActionBecomeGangster>
{
};
