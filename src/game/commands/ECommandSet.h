#pragma once
// The command set: the settings row of every player command, in creation
// order. Rows 1 to 89 form the first batch, rows 90 to 111 the second (the
// commands that replace the public checks with their own). Each command's
// constructor takes its row on top of the defaults of ECommand; an empty
// cell of the row keeps the default.
// Main thread only.

#include <cstdint>

struct ECommandSettings
{
    // mOptions bits
    static constexpr uint32_t kImmediate = 0x1;
    static constexpr uint32_t kQuickIssue = 0x2;
    static constexpr uint32_t kAlternative = 0x4;
    static constexpr uint32_t kGroupDefault = 0x8;
    static constexpr uint32_t kNoMarking = 0x10;
    static constexpr uint32_t kStaysArmed = 0x20;
    static constexpr uint32_t kReserved2Off = 0x40;
    static constexpr uint32_t kNeedsPickedTarget = 0x80;

    const char* mName;
    uint32_t mTargetKinds;
    int32_t mGroup;
    uint32_t mFlags;
    int32_t mFlags2;
    int32_t mTargetMarker;
    int32_t mClickPriority;
    int32_t mDefaultPriority;
    uint32_t mOptions;
    int32_t mAvailability;
    int32_t mRequiredEquipment;
    int32_t mActorKinds;
    int32_t mHoseRequirement;
    uint32_t mEquipmentSource;
    // base names of the icons and of the cursor when they differ from the
    // command's name; null: by name
    const char* mIcons;
    const char* mCursor;
};

constexpr int32_t kCommandSetSize = 111;
constexpr int32_t kCommandSetFirstBatch = 89;

// The row at index 0 to kCommandSetSize - 1; null outside.
const ECommandSettings* GetCommandSettings(int32_t index);
// The row of that name (exact case). A name that the set does not hold
// gives a row of defaults under that name.
const ECommandSettings& FindCommandSettings(const char* name);
