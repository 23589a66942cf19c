// The game GUI's settings with their types, defaults and flags, the mode
// question, and the other objects of static lifetime.

#include "gui/front/QorSettings.h"
#include "ge_baselib/CommandManager.h"
#include "ge_baselib/ConfigManager.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Settings are looked up by name through the ConfigManager rather than through their variables, so
// a row passes only when the setting is registered under exactly that spelling.
TEST(QorSettings, EverySettingHasItsTypeDefaultAndFlags)
{
    // One row per setting. The type is the code GetType returns: 'i' for an integer, 'b' for a
    // boolean, 's' for text. The default is written as text so that one table can hold all three.
    struct Row
    {
        const char* name;
        char type;
        const char* value;
        bool persistent;
    };
    const Row rows[] = {
        {"k7_createserver_numplayers", 'i', "4", false},
        {"k7_createserver_servername", 's', "", false},
        {"k7_createserver_visibility", 'i', "1", false},
        {"k7_createserver_gamemode", 'i', "3", false},
        {"v4100_multiplay_map", 'i', "0", true},
        {"k7_poll_selinfo", 'b', "1", false},
        {"k7_highlightnewvehicles", 'b', "1", true},
        {"k7_chatcolor0", 's', "ff8080", true},
        {"k7_chatcolor1", 's', "80ff80", true},
        {"k7_chatcolor2", 's', "8080ff", true},
        {"k7_chatcolor3", 's', "d0d0d0", true},
        {"vx4200_mode_active", 'b', "0", true},
        {"k7_make_screenshot", 'b', "1", true},
        {"k7_matchmakingmode", 'i', "1", false},
        {"k7_directip", 's', "", false},
        {"k7_vehicletext_fd", 's', "", true},
        {"k7_vehicletext_amb", 's', "", true},
        {"k7_vehicletext_pol", 's', "", true},
        {"k7_vehicletext_tec", 's', "", true},
        {"ui_showvehicleaddinfo", 'b', "1", false},
        {"gcamrot", 'i', "1", false},
        {"v4100_freeplay_training", 'b', "0", true},
        {"v4100_freeplay_endless", 'b', "1", true},
    };
    ConfigManager* config = ConfigManager::GetInstance();
    ASSERT_NE(config, nullptr);
    for (const Row& row : rows)
    {
        const ConsoleVar* var = config->FindVar(row.name);
        // A missing setting ends the test here, because the lines below dereference var; rows
        // after it then go unchecked.
        ASSERT_NE(var, nullptr) << row.name;
        EXPECT_EQ(var->GetType(), row.type) << row.name;
        EXPECT_EQ(var->HasFlags(ConsoleVar::kFlagPersistent), row.persistent) << row.name;
        EXPECT_FALSE(var->HasFlags(ConsoleVar::kFlagReadOnly)) << row.name;
        EXPECT_EQ(var->GetCallback(), nullptr) << row.name;
        std::string value;
        // The typed value is turned into text to match the table: an integer 4 becomes "4", a
        // boolean true becomes "1", and text whose pointer is null counts as "".
        if (row.type == 'i')
            value = std::to_string(var->GetInt());
        else if (row.type == 'b')
            value = var->GetBool() ? "1" : "0";
        else
            value = var->GetText().GetText() != nullptr ? var->GetText().GetText() : "";
        EXPECT_EQ(value, row.value) << row.name;
    }
    EXPECT_TRUE(k7_vehicletext_fd.GetWideText().IsEmpty());
}

TEST(QorSettings, TheModeQuestionFollowsItsSetting)
{
    EXPECT_FALSE(IsVx4200Mode());
    vx4200_mode_active.SetBool(true);
    EXPECT_TRUE(IsVx4200Mode());
    // The setting is a global that outlives this test. Left at true, it would break the row above
    // that expects "0" whenever that test runs later in the same process.
    vx4200_mode_active.SetBool(false);
    EXPECT_FALSE(IsVx4200Mode());
}

TEST(QorSettings, TheGlobalObjects)
{
    EXPECT_STREQ(kPersonKindWords[0], "Man");
    EXPECT_STREQ(kPersonKindWords[4], "noGender");
    EXPECT_STREQ(g_missionSpecFolder.GetText(), "base:specs/missions/");
    BLRingBuffer<int32_t>& ring = GetServerListRing();
    // The count is asserted before the loop, so At is asked just for indices 0 to 5, which the
    // ring is then known to hold.
    ASSERT_EQ(ring.GetCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(ring.At(i), i);
    // Both fields at -1 and an empty text are the state an entry has before anything fills it.
    for (const QorBrowserDefaultTable& table : g_browserDefaults)
    {
        for (const QorBrowserDefaultEntry& entry : table)
        {
            EXPECT_EQ(entry.mFirst, -1);
            EXPECT_EQ(entry.mSecond, -1);
            EXPECT_TRUE(entry.mText.IsEmpty());
        }
    }
    EXPECT_NE(CommandManager::GetInstance()->FindCommand(BLString("DestroyInterface")), nullptr);
}

} // namespace
