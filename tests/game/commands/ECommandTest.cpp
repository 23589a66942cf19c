/*
 * Exercises a command from construction to execution: finding icons and cursor, default values and
 * registration, the layers of CheckTarget, and the switches that turn entry points off.
 * Construction already looks up the pictures, so files must be added to the IconDevice before a
 * ProbeCommand is made. The kit file reader then supplies a header for each file the device has,
 * from which BitmapManager makes its bitmaps, and missing files show up as console lines. The
 * probe counts calls to its own rules and keeps the last ids, which lets a test tell a generic
 * refusal from the command's own.
 */
#include "CommandTestSupport.h"

#include "game/commands/interface/HandleTestFixture.h"
#include "platform/kit/KitFile.h"
#include "render/BitmapManager.h"
#include "support/TestPictures.h"
#include "support/VxTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

using commandtest::IconDevice;
using commandtest::ProbeCommand;

// Maps a null text to an empty string, since building a std::string from a null pointer is
// undefined. The temporary BLString lives until the return value has been copied from it.
std::string PathText(const BLWString& text)
{
    return text.GetText() != nullptr ? BLString(text.GetText()).GetText() : "";
}

class CommandTest : public handletest::HandleTest
{
protected:
    void SetUp() override
    {
        HandleTest::SetUp();
        mDevice = std::make_unique<IconDevice>();
        // the icons' textures: a picture header for every file the device has
        kit::SetFileReader(
            [](const std::string& name, std::vector<uint8_t>& bytes)
            {
                // The file system is looked up at each call instead of capturing the device, so
                // the reader stays valid when a test swaps mDevice for a new one.
                BLFileSystem* files = BLFileSystem::GetInstance();
                if (files == nullptr || !files->Exists(BLWString(name.c_str()), true))
                    return false;
                // A header for a 32 by 32 picture stands in for the contents, so no real image
                // file is needed.
                bytes = vxtest::DdsHeader(32, 32);
                return true;
            });
        BitmapManager::Create();
        // Comes last so that lines written during set-up do not count in the tests that search the
        // console.
        mConsole->Forget();
    }
    // The base tear-down goes first, while BitmapManager still exists, because a command's
    // destructor gives its bitmaps back. The device goes last, after the reader that asks for its
    // files has been removed.
    void TearDown() override
    {
        HandleTest::TearDown();
        BitmapManager::Destroy();
        kit::SetFileReader(nullptr);
        mDevice.reset();
    }
    // An empty suffix names the normal icon. Base Probe with suffix _over adds
    // /gui/Icons/Commands/btn_action-Probe_over.dds; the paths that commands report carry base: in
    // front of this.
    void AddIcons(const std::string& base, std::initializer_list<const char*> suffixes)
    {
        for (const char* suffix : suffixes)
            mDevice->Add("/gui/Icons/Commands/btn_action-" + base + suffix + ".dds");
    }
    // Counts lines and not occurrences: a line that holds the text twice still adds 1.
    size_t CountLines(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& line : mConsole->Lines())
            n += line.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<IconDevice> mDevice;
};

// ---- Icons and cursor

TEST_F(CommandTest, AllFourIconsPresentAreLoadedWithTheCommandOptions)
{
    AddIcons("Probe", {"", "_disabled", "_over", "_down"});
    auto* command = new ProbeCommand("Probe");
    // Follows the icon index and not the order in which the files were added: 0 is disabled, 1
    // normal, 2 over and 3 down.
    const char* expected[] = {"base:/gui/Icons/Commands/btn_action-Probe_disabled.dds",
                              "base:/gui/Icons/Commands/btn_action-Probe.dds",
                              "base:/gui/Icons/Commands/btn_action-Probe_over.dds",
                              "base:/gui/Icons/Commands/btn_action-Probe_down.dds"};
    for (int32_t i = 0; i < ECommand::kIconCount; ++i)
    {
        EXPECT_EQ(PathText(command->GetIconPath(i)), expected[i]);
        const ManagedBitmap* bitmap = command->GetIconBitmap(i);
        // Asserted and not merely expected, because the lines below go through the pointer.
        ASSERT_NE(bitmap, nullptr) << i;
        EXPECT_EQ(PathText(bitmap->GetName()), expected[i]);
        EXPECT_EQ(bitmap->GetKind(), 1);
        EXPECT_EQ(bitmap->GetBlendMode(), 2);
    }
    EXPECT_EQ(CountLines("command icon"), 0u);
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 4);

    // the destructor releases them
    delete command;
    // The count falls from 4 to 0, so the manager keeps no bitmap once its command is gone.
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 0);
}

TEST_F(CommandTest, MissingIconsReportTheirPathAndTakeTheMissingIconUnloaded)
{
    AddIcons("Probe", {"", "_over"});
    auto* command = new ProbeCommand("Probe");
    EXPECT_EQ(PathText(command->GetIconPath(ECommand::kIconNormal)),
              "base:/gui/Icons/Commands/btn_action-Probe.dds");
    EXPECT_EQ(PathText(command->GetIconPath(ECommand::kIconOver)),
              "base:/gui/Icons/Commands/btn_action-Probe_over.dds");
    // A missing icon gets a substitute path but no bitmap, so a caller has to handle null even
    // when the path is filled. The icons that do exist are unaffected.
    for (int32_t i : {ECommand::kIconDisabled, ECommand::kIconDown})
    {
        EXPECT_EQ(PathText(command->GetIconPath(i)), "base:/gui/Icons/Commands/missing.dds");
        EXPECT_EQ(command->GetIconBitmap(i), nullptr);
    }
    EXPECT_NE(command->GetIconBitmap(ECommand::kIconNormal), nullptr);
    EXPECT_TRUE(
        mConsole->Has("command icon base:/gui/Icons/Commands/btn_action-Probe_disabled.dds not found"));
    EXPECT_TRUE(mConsole->Has("command icon base:/gui/Icons/Commands/btn_action-Probe_down.dds not found"));
    // The exact count rules out a report for the two icons that were found.
    EXPECT_EQ(CountLines("command icon"), 2u);
}

TEST_F(CommandTest, ANameWithoutIconsReportsFourEmptyPaths)
{
    auto* command = new ProbeCommand("Probe");
    // The two spaces are intended: the path between them is empty. When no file of the base exists
    // the report has no path to name, unlike the case above where some icons were found.
    EXPECT_EQ(CountLines("command icon  not found"), 4u);
    for (int32_t i = 0; i < ECommand::kIconCount; ++i)
    {
        EXPECT_EQ(PathText(command->GetIconPath(i)), "base:/gui/Icons/Commands/missing.dds");
        EXPECT_EQ(command->GetIconBitmap(i), nullptr);
    }
    // out of range
    EXPECT_TRUE(command->GetIconPath(4).IsEmpty());
    EXPECT_EQ(command->GetIconBitmap(-1), nullptr);
}

TEST_F(CommandTest, IconsLoadedAgainUnderAnotherNameReplaceTheBitmaps)
{
    AddIcons("Probe", {"", "_disabled", "_over", "_down"});
    AddIcons("other", {"", "_disabled", "_over", "_down"});
    auto* command = new ProbeCommand("Probe");
    // The constructor has already loaded the Probe set, so this second load has to release it. The
    // bitmap count below stays at 4, where a leak would make it 8.
    command->LoadIcons(BLWString(u"other"));
    EXPECT_EQ(PathText(command->GetIconPath(ECommand::kIconDown)),
              "base:/gui/Icons/Commands/btn_action-other_down.dds");
    EXPECT_EQ(PathText(command->GetIconBitmap(ECommand::kIconDown)->GetName()),
              "base:/gui/Icons/Commands/btn_action-other_down.dds");
    EXPECT_EQ(BitmapManager::GetInstance()->GetBitmapCount(), 4);
    // a base without files keeps the paths it has
    command->LoadIcons(BLWString(u"absent"));
    EXPECT_EQ(PathText(command->GetIconPath(ECommand::kIconNormal)),
              "base:/gui/Icons/Commands/btn_action-other.dds");
}

TEST_F(CommandTest, CursorByItsCurNameThenItsPlainNameElseTheMissingCursor)
{
    struct Case
    {
        const char* file;
        const char* expected;
        bool reported;
    };
    // Each row has one file only. In the last the file matches neither name, so the missing cursor
    // is used and the report names the plain path, not the cur_ one.
    const Case cases[] = {
        {"/gui/Icons/Cursor/cur_Probe.dds", "base:/gui/Icons/Cursor/cur_Probe.dds", false},
        {"/gui/Icons/Cursor/Probe.dds", "base:/gui/Icons/Cursor/Probe.dds", false},
        {"/gui/Icons/Cursor/elsewhere.dds", "base:/gui/Icons/Cursor/missing.dds", true},
    };
    for (const Case& c : cases)
    {
        // Resetting first destroys the old device before the new one is built; plain assignment
        // would have both alive for a moment.
        mDevice.reset();
        mDevice = std::make_unique<IconDevice>();
        mDevice->Add(c.file);
        // Clears the previous round's lines, so that an old report cannot satisfy this row.
        mConsole->Forget();
        auto* command = new ProbeCommand("Probe");
        EXPECT_EQ(PathText(command->GetCursorPath()), c.expected) << c.file;
        EXPECT_EQ(mConsole->Has("cursor base:/gui/Icons/Cursor/Probe.dds not found"), c.reported) << c.file;
        // Deleted in each round so that the next command can take the same name without two being
        // registered at once.
        delete command;
    }
}

TEST_F(CommandTest, TheShippedMissingIconAndCursorExist)
{
    // Looks at the real source tree and not at the IconDevice, because a fallback path is of use
    // only if the file behind it exists. The spelling must match the disk where file names are
    // case-sensitive.
    const std::filesystem::path media = vxtest::SourceDir() / "data" / "media" / "gui" / "icons";
    EXPECT_TRUE(std::filesystem::is_regular_file(media / "Commands" / "missing.dds"));
    EXPECT_TRUE(std::filesystem::is_regular_file(media / "Cursor" / "missing.dds"));
}

// ---- Members and registration

TEST_F(CommandTest, TheGenericNameConstructorRegistersWithTheDefaults)
{
    auto* first = new ProbeCommand("ProbeA");
    auto* second = new ProbeCommand("ProbeB");
    // Ids are handed out in order of construction, one apart.
    EXPECT_EQ(second->GetId(), first->GetId() + 1);
    EXPECT_TRUE(first->IsRegistered());
    EXPECT_TRUE(first->IsGeneric());
    EXPECT_STREQ(first->GetGenericName().GetText(), "ProbeA");
    // Lookup ignores case: the name was registered as ProbeA and is found as probea.
    EXPECT_EQ(ECommandManager::GetInstance()->Find(BLString("probea")), first);
    EXPECT_EQ(first->GetTargetKinds(), 0xFFFFFFFFu);
    EXPECT_EQ(first->GetTargetMarker(), -1);
    EXPECT_EQ(first->GetDefaultPriority(), 2);
    EXPECT_FALSE(first->IsImmediate());
    EXPECT_FALSE(first->IsQuickIssue());
    EXPECT_FALSE(first->IsAlternative());
    EXPECT_TRUE(first->MarksTargets());
    // For availability and required equipment -1 means no restriction, so a new command is limited
    // only by what it sets itself.
    EXPECT_EQ(first->GetAvailability(), -1);
    EXPECT_EQ(first->GetRequiredEquipment(), -1);
    EXPECT_EQ(first->GetActorKinds(), -1);
    EXPECT_EQ(first->GetEquipmentSource(), 0u);
    // Deleting a command also takes it out of the manager, so a later lookup returns null and not
    // a dangling pointer.
    delete second;
    EXPECT_EQ(ECommandManager::GetInstance()->Find(BLString("ProbeB")), nullptr);
}

// ---- CheckTarget's generic rules

TEST_F(CommandTest, CheckTargetAppliesTheGenericRulesBeforeTheCommandsOwn)
{
    EPerson* unit = AddPerson(kPersonRoleSquad);
    EPerson* otherPerson = AddPerson(kPersonRoleCivilian);
    EObject* object = AddObject();
    EObject* held = AddObject();
    held->mFlags |= 0x80000000u;
    EObject* heliOnly = AddObject();
    heliOnly->mFlags |= 0x40000000u;
    EObject* hydrant = AddObject();
    hydrant->mIsHydrant = true;
    EVehicle* distributor = AddVehicle();
    distributor->SetFunctionType(200);
    EVehicle* helicopter = AddVehicle();
    // Function type 16 is what makes a vehicle count as a helicopter for objects flagged
    // 0x40000000.
    helicopter->SetFunctionType(16);
    EVehicle* car = AddVehicle();
    EVirtualObject* area = AddArea();

    auto* command = new ProbeCommand("Probe");
    struct Case
    {
        const char* what;
        uint32_t kinds;
        uint32_t flags;
        int32_t flags2;
        EGenericObject* unit;
        EActor* target;
        bool expected;
    };
    // Kinds are a bit mask: 16 admits persons and 0x40 virtual objects, so 0x2e (0x20 | 8 | 4 | 2)
    // refuses the area. Bit 0 stands for having no target, hence 1 accepts null and 0x1e does not.
    // Bit 2 of the second word wants a water connection or the unit itself, and it refuses an
    // area, whereas bits 1 and 4 let one through in CheckRequirements.
    const Case cases[] = {
        {"kind accepted", 16, 0, 0, unit, otherPerson, true},
        {"kind refused", 16, 0, 0, unit, object, false},
        {"virtual object outside the kinds", 0x2e, 0, 0, unit, area, false},
        {"virtual object within them", 0x40, 0, 0, unit, area, true},
        {"held object", ECommand::kAllTargetKinds, 0, 0, unit, held, false},
        {"helicopter-only object, person", ECommand::kAllTargetKinds, 0, 0, unit, heliOnly, false},
        {"helicopter-only object, car", ECommand::kAllTargetKinds, 0, 0, car, heliOnly, false},
        {"helicopter-only object, helicopter", ECommand::kAllTargetKinds, 0, 0, helicopter, heliOnly, true},
        {"self only, other", ECommand::kAllTargetKinds, 0x80000000u, 0, unit, otherPerson, false},
        {"self only, itself", ECommand::kAllTargetKinds, 0x80000000u, 0, unit, unit, true},
        {"connection, plain object", ECommand::kAllTargetKinds, 0, 2, unit, object, false},
        {"connection, hydrant", ECommand::kAllTargetKinds, 0, 2, unit, hydrant, true},
        {"connection, distributor", ECommand::kAllTargetKinds, 0, 2, unit, distributor, true},
        {"connection, the unit itself", ECommand::kAllTargetKinds, 0, 2, unit, unit, true},
        {"connection, not a generic object", ECommand::kAllTargetKinds, 0, 2, unit, area, false},
        {"requirements fail", ECommand::kAllTargetKinds, 0x20, 0, unit, object, false},
        {"no target, bit 0 set", 1, 0, 0, unit, nullptr, true},
        {"no target, bit 0 clear", 0x1e, 0, 0, unit, nullptr, false},
    };
    for (const Case& c : cases)
    {
        command->mTargetKinds = c.kinds;
        command->mFlags = c.flags;
        command->mFlags2 = c.flags2;
        // Reset for each row and read before CheckTargetForMarker runs, so the count belongs to
        // CheckTarget alone.
        command->mImplCalls = 0;
        EXPECT_EQ(command->CheckTarget(c.unit, c.target, 7), c.expected) << c.what;
        // a refusal by the generic rules builds no handles
        EXPECT_EQ(command->mImplCalls, c.expected ? 1 : 0) << c.what;
        // The marker variant must agree with CheckTarget in every row, or markers would show on
        // targets the command then refuses.
        EXPECT_EQ(command->CheckTargetForMarker(c.unit, c.target, 7), c.expected) << c.what;
        if (c.expected)
        {
            EXPECT_EQ(command->mLastUnitId, c.unit->GetId()) << c.what;
            // A null target reaches the command's own rule as id 0. The child value 7 is passed
            // through unchanged.
            EXPECT_EQ(command->mLastTargetId, c.target != nullptr ? c.target->GetId() : 0) << c.what;
            EXPECT_EQ(command->mLastChild, 7) << c.what;
        }
    }

    // the command's own rule decides last
    command->mTargetKinds = ECommand::kAllTargetKinds;
    command->mFlags = 0;
    command->mFlags2 = 0;
    // All generic rules are open now, so this refusal can come only from the command's own answer.
    command->mImplAnswer = false;
    EXPECT_FALSE(command->CheckTarget(unit, otherPerson, 0));
    // with the switch off nothing passes, whatever the own rule says
    command->mImplAnswer = true;
    command->SetSwitch(ECommand::kSwitchCheckTarget, false);
    command->mImplCalls = 0;
    EXPECT_FALSE(command->CheckTarget(unit, otherPerson, 0));
    EXPECT_FALSE(command->CheckTarget(unit, nullptr, 0));
    // The switch is tested before the own rule is reached, with a target and without one.
    EXPECT_EQ(command->mImplCalls, 0);
}

TEST_F(CommandTest, TheBaseCommandsOwnTargetRuleRefusesEverything)
{
    EPerson* unit = AddPerson(kPersonRoleSquad);
    // An ECommand that is not derived from accepts no target, so a subclass has to supply its own
    // rule before it can be used. The actor and group visibility checks work the other way and
    // accept by default.
    ECommand* plain = new ECommand("Plain");
    EXPECT_FALSE(plain->CheckTarget(unit, unit, 0));
    EXPECT_FALSE(plain->CheckTarget(unit, nullptr, 0));
    EXPECT_TRUE(plain->CheckActor(unit));
    EXPECT_TRUE(plain->CheckGroupVisibility(unit));
}

TEST_F(CommandTest, ExecutionsAndVisibilityHonourTheirSwitches)
{
    EPerson* unit = AddPerson(kPersonRoleSquad);
    EObject* target = AddObject();
    auto* command = new ProbeCommand("Probe");

    command->Execute(unit, target, 3);
    EXPECT_EQ(command->mExecuteCalls, 1);
    EXPECT_EQ(command->mLastTargetId, target->GetId());
    EXPECT_EQ(command->mLastChild, 3);
    // Executing without a target still calls the command, which then sees id 0. CheckTarget is not
    // consulted on the way, as the probe runs whatever target it is given.
    command->Execute(unit, nullptr, 0);
    EXPECT_EQ(command->mExecuteCalls, 2);
    EXPECT_EQ(command->mLastTargetId, 0);
    command->ExecuteAtPosition(unit, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(command->mPositionCalls, 1);

    command->SetSwitch(ECommand::kSwitchExecute, false);
    command->SetSwitch(ECommand::kSwitchExecuteAtPosition, false);
    command->SetSwitch(ECommand::kSwitchCheckGroupVisibility, false);
    command->Execute(unit, target, 3);
    command->ExecuteAtPosition(unit, 1.0f, 2.0f, 3.0f);
    // Both counts stay where they were before the switches went off, so the later calls were
    // dropped silently.
    EXPECT_EQ(command->mExecuteCalls, 2);
    EXPECT_EQ(command->mPositionCalls, 1);
    EXPECT_FALSE(command->CheckGroupVisibility(unit));
    // the actor check has no switch
    EXPECT_TRUE(command->CheckActor(unit));
    // switches out of range change nothing
    command->SetSwitch(9, true);
    EXPECT_FALSE(command->IsSwitchOn(9));
}

} // namespace
