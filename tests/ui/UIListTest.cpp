// The scrolling list: loading its rows from the template, the refresh
// that clamps the window and the selection and steps the slider, and
// scrolling by the buttons and the slider.

#include "UIInputFixture.h"

#include "ui/UIList.h"
#include "ui/UISlider.h"

#include <functional>

namespace uitest
{
namespace
{

// A row that remembers its bindings.
class TestRow : public UIListElement
{
public:
    const char* GetClassName() const override { return "UITestListRow"; }
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override
    {
        ++bindings;
        UIListElement::SetData(list, item, row, selected);
    }
    int32_t bindings = 0;
};

class TestList : public UIList
{
public:
    const char* GetElementClassName(int32_t) const override { return "UITestListRow"; }
    int32_t GetItemCount() const override { return count; }
    int32_t count = 0;
};

const char* const kRow = "<element id='row' width='200' height='70'/>";
const char* const kButtons =
    "<prev id='prev' width='20' height='20'/><next id='next' y='280' width='20' height='20'/>";
const char* const kSlider =
    "<slider id='slider' x='280' width='20' height='280' orientation='v' knobHeight='20'/>";

class UIListTest : public UIInputTest
{
protected:
    void SetUp() override
    {
        UIInputTest::SetUp();
        static BLClassCreator<TestRow> row("UITestListRow");
        BLClassFactory::GetInstance()->Register(&row);
        // the dialog hands every event to the list, as the tree does
        mDialog->onEvent = [this](const UIEvent& event)
        {
            if (mList != nullptr)
                mList->OnEvent(event);
        };
    }
    void TearDown() override
    {
        mList = nullptr;
        UIInputTest::TearDown();
    }
    // The list loaded into the dialog from its attributes and inner tags.
    TestList* Add(const std::string& attributes, const std::string& inner)
    {
        auto list = LoadAs<TestList>("<TestList id='l' " + attributes + ">" + inner + "</TestList>", mDialog);
        if (!list)
            return nullptr;
        mList = list.release();
        mDialog->AddChild(mList);
        return mList;
    }
    void Draw() { mDialog->Draw(Manager().GetRootState(), UIManager::kFirstDrawOrder); }
    int32_t ShownRows() const
    {
        int32_t shown = 0;
        for (int32_t row = 0; row < mList->GetDisplayCount(); ++row)
            shown += mList->GetRow(row)->IsSleeping() ? 0 : 1;
        return shown;
    }

    TestList* mList = nullptr;
};

TEST_F(UIListTest, LoadingBuildsRowsOrFails)
{
    struct Case
    {
        std::string attributes;
        std::string inner;
        bool loads;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"height='300'", kButtons, false, {"?UIList::SetDefaults(): missing tag 'element'"}},
        {"height='300'",
         std::string("<element id='row' width='10'/>") + kButtons,
         false,
         {"?UIList::ProcessSubElement(): missing attribute 'height' for tag 'element'"}},
        {"height='300'",
         std::string("<element id='row' height='0.5'/>") + kButtons,
         false,
         {"?UIList::ProcessSubElement(): invalid element height '0.5'"}},
        {"height='300'",
         std::string(kRow) + "<prev id='prev'/>",
         false,
         {"?UIList::SetDefaults(): missing tag 'next'"}},
        {"height='300'",
         std::string(kRow) + "<next id='next'/>",
         false,
         {"?UIList::SetDefaults(): missing tag 'prev'"}},
        {"height='300'", std::string(kRow) + kSlider, true, {}},
        {"height='300' elementHeight='70'",
         std::string("<element id='row'/>") + kRow + kButtons,
         true,
         {"!UIList::ProcessSubElement(): duplicate tag 'element'"}},
        {"height='50'",
         std::string(kRow) + kButtons,
         false,
         {"UIList::SetDefaults(): Not enough space for elements."}},
        // a damaged layout cannot ask for endless rows
        {"height='300' numDisplayElements='5000'",
         std::string(kRow) + kButtons,
         false,
         {"?UIList::SetDefaults(): Too many elements (5000, at most 1000)"}},
        {"height='3000000' elementHeight='1'",
         std::string(kRow) + kButtons,
         false,
         {"?UIList::SetDefaults(): Too many elements (1001, at most 1000)"}},
    };
    for (const Case& c : cases)
    {
        mConsole.Forget();
        const auto list =
            LoadAs<TestList>("<TestList id='l' " + c.attributes + ">" + c.inner + "</TestList>", mDialog);
        EXPECT_EQ(list != nullptr, c.loads) << c.attributes << c.inner;
        EXPECT_EQ(mConsole.Lines(), c.lines) << c.attributes << c.inner;
    }

    // 300 high with rows of 70: four rows stacked from a centred top of 10
    TestList* list = Add("width='300' height='300'", std::string(kRow) + kButtons);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetDisplayCount(), 4);
    EXPECT_FLOAT_EQ(list->GetContentTopEdge(), 10.0f);
    for (int32_t row = 0; row < 4; ++row)
    {
        EXPECT_FLOAT_EQ(list->GetRow(row)->GetOwnState().GetTop(), 10.0f + 70.0f * static_cast<float>(row));
        EXPECT_FLOAT_EQ(list->GetRow(row)->GetHeight(), 70.0f);
    }
    EXPECT_FALSE(list->CanSelect());
}

TEST_F(UIListTest, RefreshKeepsWindowSelectionAndSliderInStep)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        int32_t count;
        std::function<void(TestList&)> act;
        int32_t first;
        int32_t selection;
        int32_t shownRows;
        bool sliderShown;
        float sliderValue;
    };
    const Case cases[] = {
        {"empty", "enforceselection='true'", 0, nullptr, 0, -1, 0, false, 0.0f},
        {"exactly the rows", "canselect='true'", 4, nullptr, 0, -1, 4, false, 0.0f},
        {"window past the end after a removal", "", 10,
         [](TestList& list)
         {
             list.SetFirstVisible(6);
             list.count = 9;
         },
         5, -1, 4, true, 1.0f},
        {"slider at 0.49", "", 10, [](TestList& list) { list.GetSlider()->SetValue(0.49f, true); }, 3, -1, 4,
         true, 0.49f},
        {"enforced selection", "enforceselection='true'", 3, nullptr, 0, 0, 3, false, 0.0f},
        {"selection shown by scrolling", "enforceSelectionInDisplay='true'", 20,
         [](TestList& list) { list.SetSelection(12); }, 9, 12, 4, true, 9.0f / 16.0f},
        {"selection past the items cleared", "canselect='true'", 5,
         [](TestList& list) { list.SetSelection(7); }, 0, -1, 4, true, 0.0f},
        {"without canselect nothing is selected", "", 5, [](TestList& list) { list.SetSelection(2); }, 0, -1,
         4, true, 0.0f},
        {"scrolled above the top", "", 10, [](TestList& list) { list.Scroll(-3); }, 0, -1, 4, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        TestList* list = Add("height='300' " + c.attributes, std::string(kRow) + kSlider);
        ASSERT_NE(list, nullptr) << c.name;
        list->count = c.count;
        Draw();
        if (c.act)
            c.act(*list);
        Draw();
        EXPECT_EQ(list->GetFirstVisible(), c.first) << c.name;
        EXPECT_EQ(list->GetSelection(), c.selection) << c.name;
        EXPECT_EQ(ShownRows(), c.shownRows) << c.name;
        EXPECT_EQ(!list->GetSlider()->IsSleeping(), c.sliderShown) << c.name;
        EXPECT_FLOAT_EQ(list->GetSlider()->GetValue(), c.sliderValue) << c.name;
        // the shown rows are bound to the window's items
        for (int32_t row = 0; row < c.shownRows; ++row)
        {
            const UIListElement* element = list->GetRow(row);
            EXPECT_EQ(element->GetItemIndex(), c.first + row) << c.name;
            EXPECT_EQ(element->IsItemSelected(), c.first + row == c.selection) << c.name;
        }
        mDialog->RemoveChild(list);
        delete list;
        mList = nullptr;
    }
}

TEST_F(UIListTest, KnobShowsTheVisibleShareAndRowsRebindOnlyOnChange)
{
    TestList* list = Add("height='300'", std::string(kRow) + kSlider);
    ASSERT_NE(list, nullptr);
    list->count = 0;
    Draw();
    EXPECT_FLOAT_EQ(list->GetSlider()->GetKnobHeight(), 280.0f);
    list->count = 10;
    Draw();
    EXPECT_FLOAT_EQ(list->GetSlider()->GetKnobHeight(), 280.0f * 0.4f);
    auto* row = static_cast<TestRow*>(list->GetRow(1));
    const int32_t bound = row->bindings;
    Draw();
    EXPECT_EQ(row->bindings, bound);
    list->UpdateSlider(1);
    EXPECT_EQ(row->bindings, bound + 1);
    list->RefreshItem(1);
    EXPECT_EQ(row->bindings, bound + 2);
    list->RefreshItem(4);
    EXPECT_EQ(row->bindings, bound + 2);
}

TEST_F(UIListTest, ButtonsAndDraggedSliderScrollThroughTheDevices)
{
    TestList* list =
        Add("width='300' height='300'",
            "<element id='row' width='200' height='70'/><prev id='prev' width='20' height='20'/>"
            "<next id='next' y='280' width='20' height='20'/>"
            "<slider id='slider' x='280' y='20' width='20' height='260' orientation='v' knobHeight='20'/>");
    ASSERT_NE(list, nullptr);
    list->count = 10;
    Draw();
    // "next" at (0, 280): two clicks scroll two items
    MoveTo(10, 290);
    Frame();
    Click();
    Click();
    Draw();
    EXPECT_EQ(list->GetFirstVisible(), 2);
    EXPECT_FLOAT_EQ(list->GetSlider()->GetValue(), 2.0f / 6.0f);
    // "prev" at the top, three clicks: clamped at 0
    MoveTo(10, 10);
    Frame();
    Click();
    Click();
    Click();
    Draw();
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_EQ(list->GetRow(0)->GetItemIndex(), 0);

    // the knob (20 of 260, ratio 0.4 makes it 104) dragged to the end
    UISlider* slider = list->GetSlider();
    float cx = 0.0f;
    float cy = 0.0f;
    slider->GetKnobCenter(cx, cy);
    MoveTo(290, 20 + cy);
    Frame();
    SetButton(0, true);
    Frame();
    MoveTo(290, 279);
    Frame();
    SetButton(0, false);
    Frame();
    Draw();
    EXPECT_EQ(list->GetFirstVisible(), 6);
    EXPECT_EQ(list->GetRow(3)->GetItemIndex(), 9);
}

} // namespace
} // namespace uitest
