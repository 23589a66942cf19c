/*
 * Checks the editor's undo history from two sides: real polygon edits, which record their own
 * steps, and counting steps, which log what the history does to them. A step goes in through the
 * history dialog, shows up in the undo list, moves to the redo list when undone, and is destroyed
 * when a new change or the memory budget pushes it out. The fixture creates the Editor for each
 * test and puts the shared budget variable back afterwards. The history owns the steps it is
 * given, so a log they write to must outlive them.
 */
#include "editor/Editor.h"
#include "editor/EditorHistoryDialog.h"
#include "editor/EditorUndoStack.h"
#include "editor/EditorUndoStep.h"
#include "game/map/EPolygon.h"
#include "game/world/EditorUndoHook.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A step of a fixed size that counts its undos, redos and destruction.
class CountingStep : public EditorUndoStep
{
public:
    CountingStep(const char* name, int32_t size, std::vector<std::string>* log)
        : EditorUndoStep(name), mSize(size), mLog(log)
    {
    }
    // The base part is still whole while this body runs, so the name can be read here.
    ~CountingStep() override { mLog->push_back("~" + std::string(GetName().GetText())); }
    bool Undo() override
    {
        mLog->push_back("undo " + std::string(GetName().GetText()));
        return true;
    }
    bool Redo() override
    {
        mLog->push_back("redo " + std::string(GetName().GetText()));
        return true;
    }
    // Reports the size given by the test, not the real one, so that budget sums can be worked out
    // by hand.
    int32_t GetMemorySize() const override { return mSize; }

private:
    int32_t mSize;
    std::vector<std::string>* mLog;
};

std::vector<std::string> Texts(const EditorHistoryList& list)
{
    std::vector<std::string> out;
    for (const EditorHistoryList::Entry& entry : list.GetEntries())
        out.push_back(entry.text.GetText());
    return out;
}

// The comparison is exact, floats and point ids included: an undo that rebuilt a point under a new
// id would fail.
struct PointState
{
    float x, y, z;
    bool selected;
    int32_t id;
    bool operator==(const PointState&) const = default;
};

std::vector<PointState> StateOf(const EPolygon& polygon)
{
    std::vector<PointState> out;
    for (const EPolygonPoint* p : polygon.GetPoints())
        out.push_back({p->x, p->y, p->z, p->mSelected, p->mId});
    return out;
}

// The variable holds kilobytes: a value of 1 lets steps of 1024 bytes in total stay.
ConsoleVar& UndoMemory()
{
    ConsoleVar* var = ConfigManager::GetInstance()->FindVar("k7_undomemory");
    EXPECT_NE(var, nullptr);
    return *var;
}

} // namespace

class EditorHistoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(Editor::Create(), nullptr);
        // The variable belongs to the ConfigManager, not to the Editor, so a budget changed by one
        // test would carry over to the next if it were not saved here.
        mOldBudget = UndoMemory().GetInt();
    }
    void TearDown() override
    {
        UndoMemory().SetInt(mOldBudget);
        Editor::Destroy();
    }

    // Looks the dialog up on every call, because one test destroys the Editor and creates another,
    // which would leave a kept reference dangling.
    static EditorHistoryDialog& History() { return Editor::GetInstance()->GetHistoryDialog(); }

    int32_t mOldBudget = 0;
};

TEST_F(EditorHistoryTest, PolygonEditsAreListedByNameAndUndoThenRedoRestoresThemExactly)
{
    EPolygon polygon;
    polygon.AddPoint(0, 0, 0, false);
    polygon.AddPoint(10, 0, 0, false);
    polygon.AddPoint(10, 10, 0, false);
    polygon.SetPointSelected(polygon.GetPoint(1), true);
    // Taken after the three adds and the selection, so undoing the three later edits must lead
    // back to exactly this state.
    const std::vector<PointState> before = StateOf(polygon);

    polygon.RemovePoint(polygon.GetPoint(0));
    polygon.InsertPoint(5, -1, 0);
    // Written directly to the point, this adds no entry to the list, yet it is part of the state
    // that the redos must bring back.
    polygon.GetPoint(0)->mSelected = false;
    polygon.Move(1, 2, 3);
    const std::vector<PointState> after = StateOf(polygon);

    EXPECT_EQ(Texts(History().GetUndoList()),
              (std::vector<std::string>{"Edit Polygon: Add point", "Edit Polygon: Add point",
                                        "Edit Polygon: Add point", "Edit Polygon: Remove point",
                                        "Edit Polygon: Insert point", "Edit Polygon: Move"}));
    EXPECT_EQ(History().GetUndoList().GetSelected(), History().GetUndoList().GetEntries().back().key);

    for (int i = 0; i < 3; ++i)
        History().Undo();
    EXPECT_EQ(StateOf(polygon), before);
    // Undone steps are listed in the order they were undone, so the latest edit comes first.
    EXPECT_EQ(Texts(History().GetRedoList()),
              (std::vector<std::string>{"Edit Polygon: Move", "Edit Polygon: Insert point",
                                        "Edit Polygon: Remove point"}));
    EXPECT_EQ(History().GetUndoList().GetEntries().size(), 3u);

    for (int i = 0; i < 3; ++i)
        History().Redo();
    EXPECT_EQ(StateOf(polygon), after);
    EXPECT_TRUE(History().GetRedoList().GetEntries().empty());
    EXPECT_EQ(History().GetUndoList().GetEntries().size(), 6u);
}

TEST_F(EditorHistoryTest, PolygonStepsReportTheirSnapshotsSize)
{
    EPolygon polygon;
    for (int i = 0; i < 5; ++i)
        polygon.AddPoint(static_cast<float>(i), 0, 0, false);
    EPolygonUndoStep step(&polygon, "Rotate");
    EXPECT_STREQ(step.GetName().GetText(), "Edit Polygon: Rotate");
    // Five points give 96 + 100 = 196 bytes, so the cost of a step grows with the polygon and not
    // with the size of the edit.
    EXPECT_EQ(step.GetMemorySize(), 96 + 20 * 5);
    EPolygonUndoStep unnamed(&polygon, nullptr);
    EXPECT_STREQ(unnamed.GetName().GetText(), "Edit Polygon");
}

// Two separate switches are tested: a polygon told not to record while the Editor exists, and an
// ordinary polygon while there is no Editor. In the second case recording returns -1 in place of a
// key.
TEST_F(EditorHistoryTest, NothingIsRecordedWithoutTheEditorOrForDerivedPolygons)
{
    EPolygon lane;
    lane.SetRecordUndo(false);
    lane.AddPoint(1, 2, 3, false);
    EXPECT_TRUE(History().GetUndoList().GetEntries().empty());

    Editor::Destroy();
    EXPECT_FALSE(IsEditorRecordingUndo());
    EPolygon polygon;
    polygon.AddPoint(1, 2, 3, false);
    EXPECT_EQ(RecordEditorUndo(new EPolygonUndoStep(&polygon, "Move")), -1);

    ASSERT_NE(Editor::Create(), nullptr);
    EXPECT_TRUE(IsEditorRecordingUndo());
    // The new Editor starts with an empty list, so the change made while there was none has not
    // been kept for later.
    EXPECT_TRUE(History().GetUndoList().GetEntries().empty());
    EXPECT_EQ(History().AddUndoStep(nullptr, true), -1);
}

TEST_F(EditorHistoryTest, ANewChangeDestroysTheRedoneStepsAndTheirEntries)
{
    std::vector<std::string> log;
    for (const char* name : {"a", "b", "c", "d"})
        History().AddUndoStep(new CountingStep(name, 10, &log), true);
    EXPECT_EQ(History().GetStack().GetTotal(), 40);
    History().Undo();
    History().Undo();
    History().Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo d", "undo c", "undo b"}));
    log.clear();
    History().AddUndoStep(new CountingStep("e", 10, &log), true);
    // Adding e destroys the three undone steps in the order they were undone, and without undoing
    // anything further. Only a and e remain, so the total is 10 + 10 = 20.
    EXPECT_EQ(log, (std::vector<std::string>{"~d", "~c", "~b"}));
    EXPECT_TRUE(History().GetRedoList().GetEntries().empty());
    EXPECT_EQ(Texts(History().GetUndoList()), (std::vector<std::string>{"a", "e"}));
    EXPECT_EQ(History().GetStack().GetTotal(), 20);

    // undo with an empty history does nothing
    History().ClearHistory();
    EXPECT_EQ(History().GetStack().GetTotal(), 0);
    // Drops the lines that clearing the history logged, so an empty log below proves that neither
    // call reached a step.
    log.clear();
    History().Undo();
    History().Redo();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(History().GetUndoList().GetEntries().empty());
}

TEST_F(EditorHistoryTest, TheBudgetDropsTheOldestStepsButNeverTheNewOne)
{
    struct Case
    {
        int32_t kilobytes;
        int32_t newSize;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {0, 1, {"new"}},       // every push drops every older step
        {1, 2000, {"new"}},    // a step beyond the whole budget stays alone
        {1, 24, {"2", "new"}}, // 1000 + 24 fits, 1000 + 1000 + 24 does not
        {32768, 2000, {"1", "2", "new"}},
    };
    std::vector<std::string> log;
    for (const Case& c : cases)
    {
        History().ClearHistory();
        // The row before may have left a budget of 0 or 1, under which step 1 would be lost as
        // soon as step 2 is pushed. The row's own budget is set only once both are in.
        UndoMemory().SetInt(32768);
        History().AddUndoStep(new CountingStep("1", 1000, &log), true);
        History().AddUndoStep(new CountingStep("2", 1000, &log), true);
        UndoMemory().SetInt(c.kilobytes);
        History().AddUndoStep(new CountingStep("new", c.newSize, &log), true);
        EXPECT_EQ(Texts(History().GetUndoList()), c.kept) << c.kilobytes << " " << c.newSize;
        // Shows that the newest step is not merely listed but still usable, even when it alone
        // exceeds the budget.
        History().Undo();
        EXPECT_EQ(log.back(), "undo new");
    }
    // The steps write to the local log when destroyed, and TearDown destroys the Editor only after
    // this function has returned, so they have to go while the log still exists.
    History().ClearHistory();
}
