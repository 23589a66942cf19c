#pragma once
// The checksum of the data files that shape play (the freeplay maps, every
// prototype, the files of "mod:Specs"), which the multiplayer lobby compares
// between players. It is computed in the background, at most kStepBytes per
// world tick, while the player is in the menus or the game is paused or
// slowed; a caller that needs the value at once finishes the scan.
//
// DataChecksumScanner is the scan itself, also usable alone for one-off
// checksums; DataChecksum is the program's one scan of its data. Files go
// into groups; a file's value counts in its own group and every higher one.
// Only group 0 is filled and queried: other groups add nothing and read 0.
// Main thread only.

#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class BLFile;

// Every installation that takes part in one multiplayer game must use the
// same seed and the same mixing (the base library's generator over its
// default parameter table), or equal files give different checksums and the
// lobby turns the players away. Change neither without changing the
// program's version.
constexpr uint32_t kDataChecksumSeed = 0x4100D5C3u;
constexpr const uint32_t* kDataChecksumMixTable = nullptr; // the library's default table

class DataChecksumScanner
{
public:
    static constexpr int32_t kGroupCount = 3;
    static constexpr int32_t kStepBytes = 10000;

    DataChecksumScanner();
    ~DataChecksumScanner();
    DataChecksumScanner(const DataChecksumScanner&) = delete;
    DataChecksumScanner& operator=(const DataChecksumScanner&) = delete;

    // Forgets an earlier scan and begins a new, empty one.
    bool Start();
    // Lists folder + pattern (files only, the device's own folder, no
    // mounts) into the group; with recursive also every subfolder.
    void AddFiles(const BLWString& folder, const BLWString& pattern, bool recursive, int32_t group);
    // Reads at most kStepBytes, across as many files as it takes.
    void Step();
    // Finishes the scan and answers the group's total; 0 for refused groups.
    int32_t GetTotal(int32_t group);
    // Stops the scan: the totals become 0 and it counts as done.
    void Cancel();

    bool IsRunning() const { return mRunning; }
    bool IsDone() const { return mDone; }
    int32_t GetPendingFileCount() const;

private:
    void ReadChunk();
    void CloseFile();

    std::deque<BLWString> mFiles[kGroupCount];
    BLRandom mHash{kDataChecksumMixTable};
    int32_t mBytesThisStep = 0;
    BLFile* mFile = nullptr;
    int32_t mGroup = 0;
    std::vector<uint8_t> mBuffer;
    bool mRunning = false;
    bool mDone = false;
    int32_t mTotals[kGroupCount] = {};
};

// What Get asks of the GUI before it blocks: hide the element that shows the
// scan and stop the main menu's sample. The GUI installs it; empty means
// nothing to do.
struct DataChecksumHooks
{
    std::function<void()> beforeBlockingScan;
};
DataChecksumHooks& GetDataChecksumHooks();

// Created by the game systems' start-up, deleted at exit.
class DataChecksum : public BLSingleton<DataChecksum>
{
public:
    DataChecksum() = default;
    virtual ~DataChecksum() = default;

    // The scan of the freeplay maps, the prototypes and the "Specs" files.
    bool Start();
    // One slice per world tick: nothing while a mission runs faster than
    // half speed; in the editor the scan is cancelled.
    void Step();
    // The total of the group, finishing the scan first; 0 for refused groups.
    int32_t Get(int32_t group);

    DataChecksumScanner& GetScanner() { return mScanner; }

private:
    DataChecksumScanner mScanner;
};
