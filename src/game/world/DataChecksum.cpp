/*
 * Hashes a queue of files in slices of up to 10000 bytes and adds the files' values into totals.
 * Start empties the queue, so files are added after it; Step then drains the queue, and GetTotal
 * repeats Step until the scan stops running. The open file and the running and done marks carry
 * the scan from one call to the next. DataChecksum wraps one such scanner, fills it with the
 * game's data files and decides when a slice may run.
 */
#include "game/world/DataChecksum.h"

#include "game/controller/Game.h"
#include "game/scene/EditorHooks.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/FSDevice.h"

namespace
{

template <class Visit>
void Search(const BLWString& url, Visit visit)
{
    BLFileSystem* fs = BLFileSystem::GetInstance();
    if (fs == nullptr)
        return;
    FSFinder* finder = fs->FindFirst(url, false);
    if (finder == nullptr)
        return;
    do
        visit(finder->GetName(), finder->IsDirectory());
    while (fs->FindNext(finder));
    fs->FindClose(finder);
}

} // namespace

DataChecksumScanner::DataChecksumScanner()
{
    mHash.Init(kDataChecksumMixTable);
}

DataChecksumScanner::~DataChecksumScanner()
{
    CloseFile();
}

void DataChecksumScanner::CloseFile()
{
    if (mFile != nullptr)
    {
        if (BLFileSystem* fs = BLFileSystem::GetInstance())
            fs->Close(mFile);
        else
            delete mFile;
        mFile = nullptr;
    }
}

bool DataChecksumScanner::Start()
{
    CloseFile();
    for (int32_t g = 0; g < kGroupCount; ++g)
    {
        mFiles[g].clear();
        mTotals[g] = 0;
    }
    mBuffer.assign(kStepBytes, 0);
    mRunning = true;
    mDone = false;
    return true;
}

// Names are appended to the folder as they stand, so the folder must end in a slash.
void DataChecksumScanner::AddFiles(const BLWString& folder, const BLWString& pattern, bool recursive,
                                   int32_t group)
{
    if (group != 0)
        return;
    std::vector<BLWString> subfolders;
    Search(folder + pattern,
           [&](const BLWString& name, bool isDirectory)
           {
               if (!isDirectory)
                   mFiles[group].push_back(folder + name);
           });
    if (!recursive)
        return;
    // A second search over *.* finds the subfolders, whose names need not match the pattern. They
    // are collected first, so this finder is closed before the recursion starts its own searches.
    // Without leaving out . and .. the walk would not end.
    Search(folder + u"*.*",
           [&](const BLWString& name, bool isDirectory)
           {
               if (isDirectory && name != u"." && name != u"..")
                   subfolders.push_back(name);
           });
    for (const BLWString& sub : subfolders)
        AddFiles(folder + sub + u"/", pattern, true, group);
}

int32_t DataChecksumScanner::GetPendingFileCount() const
{
    int32_t count = mFile != nullptr ? 1 : 0;
    for (const auto& files : mFiles)
        count += static_cast<int32_t>(files.size());
    return count;
}

void DataChecksumScanner::ReadChunk()
{
    // A 25000-byte file begun on a fresh budget is read as 10000, 10000 and 5000 bytes; the third
    // read is short and ends it, and that step goes on with 5000 bytes left. A file of exactly
    // 10000 bytes ends with a read of 0 in the next step.
    const int32_t wanted = kStepBytes - mBytesThisStep;
    int32_t got = mFile->Read(mBuffer.data(), wanted);
    // A failed read counts as 0 bytes and so ends the file like a short read.
    if (got < 0)
        got = 0;
    mHash.MixBytes(mBuffer.data(), static_cast<size_t>(got));
    mBytesThisStep += got;
    if (got >= wanted)
        return;
    // a short read ends the file: its value counts in its group and above,
    // with wrap-around sums
    const uint32_t value = mHash.NextInt();
    for (int32_t g = mGroup; g < kGroupCount; ++g)
        mTotals[g] = static_cast<int32_t>(static_cast<uint32_t>(mTotals[g]) + value);
    CloseFile();
}

void DataChecksumScanner::Step()
{
    if (!mRunning)
        return;
    mBytesThisStep = 0;
    while (mBytesThisStep < kStepBytes)
    {
        if (mFile != nullptr)
        {
            ReadChunk();
            continue;
        }
        int32_t group = 0;
        while (group < kGroupCount && mFiles[group].empty())
            ++group;
        if (group == kGroupCount)
        {
            mRunning = false;
            mDone = true;
            // The swap gives the memory back, which clear need not do; Start allocates it again.
            std::vector<uint8_t>().swap(mBuffer);
            return;
        }
        const BLWString path = mFiles[group].front();
        mFiles[group].pop_front();
        BLFileSystem* fs = BLFileSystem::GetInstance();
        mFile = fs != nullptr ? fs->Open(path, BLFM_READ, true, 0) : nullptr;
        // A file that cannot be opened adds nothing to the totals, while an empty one still adds
        // the value drawn from the fresh seed.
        if (mFile == nullptr)
            continue;
        mGroup = group;
        // Seeding per file keeps the hash state of the file before out of this one's value.
        mHash.Seed(kDataChecksumSeed);
        ReadChunk();
    }
}

int32_t DataChecksumScanner::GetTotal(int32_t group)
{
    if (group != 0)
        return 0;
    // a scan that was never started has nothing left to read
    while (mRunning)
        Step();
    return mTotals[group];
}

void DataChecksumScanner::Cancel()
{
    CloseFile();
    mRunning = false;
    mDone = true;
    for (int32_t& total : mTotals)
        total = 0;
}

DataChecksumHooks& GetDataChecksumHooks()
{
    static DataChecksumHooks hooks;
    return hooks;
}

bool DataChecksum::Start()
{
    if (!mScanner.Start())
        return false;
    for (const char16_t* map : {u"4100_fp1.k7m", u"4100_fp2.k7m", u"4100_fp3.k7m"})
        mScanner.AddFiles(BLWString(u"mod:Maps/"), BLWString(map), false, 0);
    mScanner.AddFiles(BLWString(u"mod:Prototypes/"), BLWString(u"*.k7p"), true, 0);
    mScanner.AddFiles(BLWString(u"mod:Specs/"), BLWString(u"*.xml"), false, 0);
    return true;
}

void DataChecksum::Step()
{
    if (mScanner.IsDone())
        return;
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->GetMission() != nullptr && k7_gamespeed.GetFloat() > 0.5f)
        return;
    if (IsEditorMode())
    {
        mScanner.Cancel();
        return;
    }
    mScanner.Step();
}

int32_t DataChecksum::Get(int32_t group)
{
    if (group != 0)
        return 0;
    if (!mScanner.IsDone())
    {
        const DataChecksumHooks& hooks = GetDataChecksumHooks();
        if (hooks.beforeBlockingScan)
            hooks.beforeBlockingScan();
    }
    return mScanner.GetTotal(group);
}
