#pragma once
// What the command tests share: a "base:" device that holds only the files
// a test names (or every file), and the command manager around a test.

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/FSDevice.h"

#include <set>
#include <string>

namespace commandtest
{

// Answers Exists for the listed paths (below "base:", without regard to
// case) or, with mAll, for every path; opens nothing.
class IconDevice : public FSDevice
{
public:
    IconDevice() : FSDevice(BLWString(u"base")) {}

    void Add(const std::string& path) { mFiles.insert(Lower(path)); }
    bool mAll = false;

    bool Exists(const BLWString& path) override
    {
        // A std::string must not be built from a null pointer, so missing text becomes an empty
        // path, which is then looked up like any other.
        const std::string narrow = BLString(path.GetText()).GetText() != nullptr
                                       ? std::string(BLString(path.GetText()).GetText())
                                       : std::string();
        return mAll || mFiles.count(Lower(narrow)) != 0;
    }
    bool Open(BLFile*, const BLWString&, int32_t, int32_t*) override { return false; }
    bool Delete(const BLWString&) override { return false; }
    void Close(BLFile*) override {}
    int32_t Read(BLFile*, void*, int32_t) override { return 0; }
    int32_t Write(BLFile*, const void*, int32_t) override { return 0; }
    int32_t Seek(BLFile*, int32_t, int32_t) override { return 0; }
    bool Resolve(const BLWString&, BLWString&) override { return false; }
    int32_t GetFileFlags(const BLWString&, int32_t, int32_t flags) override { return flags; }
    BLWString GetRealPath(const BLWString& path) override { return path; }

private:
    // Folds the ASCII letters A to Z and leaves other bytes alone. Both Add and Exists go through
    // it, which is what makes the lookup ignore case.
    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
    std::set<std::string> mFiles;
};

// A generic command whose own rules the test sets and records.
class ProbeCommand : public ECommand
{
public:
    explicit ProbeCommand(const char* name) : ECommand(name) {}

    using ECommand::mAvailability;
    using ECommand::mEquipmentSource;
    using ECommand::mFlags;
    using ECommand::mFlags2;
    using ECommand::mHoseRequirement;
    using ECommand::mRequiredEquipment;
    using ECommand::mTargetKinds;

    bool mImplAnswer = true;
    int32_t mImplCalls = 0;
    int32_t mExecuteCalls = 0;
    int32_t mPositionCalls = 0;
    // The three mLast fields start at -1, so a test can tell that no call has recorded anything
    // yet.
    int32_t mLastChild = -1;
    int32_t mLastTargetId = -1;
    int32_t mLastUnitId = -1;

protected:
    // Counts and records before answering, so a refused target leaves the same trace as an
    // accepted one.
    bool CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override
    {
        ++mImplCalls;
        Note(unit, target, childId);
        return mImplAnswer;
    }
    void ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId) override
    {
        ++mExecuteCalls;
        Note(unit, target, childId);
    }
    // There is no target or child here, so mLastTargetId and mLastChild keep what an earlier call
    // left in them.
    void ExecuteAtPositionImpl(GameObject& unit, float, float, float) override
    {
        ++mPositionCalls;
        mLastUnitId = unit.GetId();
    }

private:
    void Note(const GameObject& unit, const ObjectHandle& target, int32_t childId)
    {
        mLastUnitId = unit.GetId();
        mLastTargetId = target.GetId();
        mLastChild = childId;
    }
};

} // namespace commandtest
