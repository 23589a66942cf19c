// The volume grid's skipping of empty cells: after volumes entered, moved
// and left cells on both sides of the occupancy words' edges (columns 63,
// 64, 127, 128 and the grid's borders), every query answers as a plain
// scan of each cell of its range, in the same order (the unordered query
// with the same volumes).

#include "VolumeGridTestScene.h"
#include "game/router/ECollisionObject.h"
#include "game/router/EVolumeGrid.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace
{

float CellEdge(int32_t cell)
{
    return static_cast<float>(cell * 64 - 16384);
}

// An axis-aligned box from x0, y0 to x1, y1 (z 0 to 100) that blocks every
// class.
class Block : public ECollisionBox
{
public:
    Block(float x0, float y0, float x1, float y1)
        : ECollisionBox(kit::Vector((x1 - x0) / 2.0f, (y1 - y0) / 2.0f, 50.0f),
                        kit::Vector((x0 + x1) / 2.0f, (y0 + y1) / 2.0f, 50.0f), kit::Matrix3(),
                        kit::Vector(0.0f, 0.0f, 0.0f), kit::Matrix3(), nullptr, false)
    {
        mSpeedValues.fill(0.0f);
    }
};

class VolumeGridOccupancyTest : public volumegridtest::VolumeGridFixture
{
protected:
    // Every cell of the range in row and column order, each volume once.
    std::vector<ECollisionObject*> PlainScan(const kit::Vector& minimum, const kit::Vector& maximum) const
    {
        const VolumeCellRange range = mGrid->GetCellRange(minimum, maximum);
        std::vector<ECollisionObject*> out;
        for (int32_t row = range.minRow; row <= range.maxRow; ++row)
            for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
            {
                const EVolumeGrid::CellList& list = mGrid->GetCell(column, row);
                for (int32_t i = 0; i < list.GetCount(); ++i)
                    if (std::find(out.begin(), out.end(), list[i]) == out.end())
                        out.push_back(list[i]);
            }
        return out;
    }

    // A box of random size whose corner lies in one of the columns that
    // matter to the occupancy words (or anywhere).
    std::unique_ptr<Block> RandomBlock(std::mt19937& engine) const
    {
        static const int32_t columns[] = {0,   1,   62,  63,  64,  65,  126, 127,
                                          128, 129, 255, 256, 447, 448, 511, 512};
        std::uniform_int_distribution<size_t> pick(0, std::size(columns) - 1);
        std::uniform_real_distribution<float> inCell(0.0f, 63.0f);
        std::uniform_real_distribution<float> size(1.0f, 200.0f);
        const float x = CellEdge(columns[pick(engine)]) + inCell(engine);
        const float y = CellEdge(columns[pick(engine)]) + inCell(engine);
        return std::make_unique<Block>(x, y, x + size(engine), y + size(engine));
    }
};

TEST_F(VolumeGridOccupancyTest, QueriesAnswerAsAPlainScanOfEveryCellAsVolumesComeMoveAndGo)
{
    std::mt19937 engine(41);
    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<Block*> listed;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> shift(-130.0f, 130.0f);
    int32_t nonEmpty = 0;
    for (int32_t step = 0; step < 1500; ++step)
    {
        const float what = unit(engine);
        if (what < 0.45f || listed.empty())
        {
            blocks.push_back(RandomBlock(engine));
            mGrid->AddVolume(blocks.back().get());
            listed.push_back(blocks.back().get());
        }
        else
        {
            const size_t at = static_cast<size_t>(unit(engine) * static_cast<float>(listed.size() - 1));
            Block* block = listed[at];
            if (what < 0.75f)
            {
                block->SetCenter(block->GetBox().GetCenter() +
                                 kit::Vector(shift(engine), shift(engine), 0.0f));
                mGrid->UpdateVolume(block);
            }
            else
            {
                mGrid->RemoveVolume(block);
                listed.erase(listed.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        if (step == 1000)
        {
            // a cleared grid starts empty, and fills again
            mGrid->ClearCells();
            listed.clear();
            ASSERT_TRUE(
                PlainScan(kit::Vector(-20000.0f, -20000.0f, 0.0f), kit::Vector(20000.0f, 20000.0f, 0.0f))
                    .empty());
        }

        // a query box around one of the interesting corners
        const std::unique_ptr<Block> probe = RandomBlock(engine);
        const kit::Vector minimum = probe->GetBoundsMin();
        const kit::Vector maximum = probe->GetBoundsMax();
        const std::vector<ECollisionObject*> want = PlainScan(minimum, maximum);
        std::vector<ECollisionObject*> got;
        mGrid->QueryBox(minimum, maximum, got, 0);
        ASSERT_EQ(got, want) << step;
        EVolumeSet set;
        mGrid->QueryBox(minimum, maximum, set, 0);
        ASSERT_EQ(set, EVolumeSet(want.begin(), want.end())) << step;
        // the same volumes once each, read from the cells where a run of one
        // volume begins
        std::vector<ECollisionObject*> unordered;
        mGrid->QueryBoxUnordered(minimum, maximum, unordered, 0);
        std::vector<ECollisionObject*> sortedWant = want;
        std::sort(sortedWant.begin(), sortedWant.end());
        std::sort(unordered.begin(), unordered.end());
        ASSERT_EQ(unordered, sortedWant) << step;

        // the tests: every overlapping volume of the range
        EVolumeSet hits;
        for (ECollisionObject* volume : want)
            if (probe->Intersects(*volume))
                hits.insert(volume);
        EVolumeSet found;
        ASSERT_EQ(mGrid->CollectVolumes(nullptr, *probe, found, 0, true, 1), !hits.empty()) << step;
        ASSERT_EQ(found, hits) << step;
        ASSERT_EQ(mGrid->TestVolume(nullptr, *probe, 0, true, 1), !hits.empty()) << step;
        nonEmpty += want.empty() ? 0 : 1;

        // the next listed column of a row, from each column of the probe's
        // range on, is the one a walk along the lists finds
        const VolumeCellRange range = mGrid->GetCellRange(minimum, maximum);
        for (int32_t row = range.minRow; row <= range.maxRow; ++row)
            for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
            {
                int32_t next = column;
                while (next < mGrid->GetColumns() && mGrid->GetCell(next, row).GetCount() == 0)
                    ++next;
                ASSERT_EQ(mGrid->NextListedColumn(column, row), next) << step << " " << column << " " << row;
            }
    }
    // the queries met volumes most of the time
    EXPECT_GT(nonEmpty, 500);
}

TEST_F(VolumeGridOccupancyTest, CellListsHoldTheirVolumesInListingOrderWhileTheirRoomChangesHands)
{
    // Piles of volumes in a few cells, moved about so that lists fill past
    // their room, empty and fill again: every cell lists exactly the
    // volumes whose bounds reach into it, in the order they were listed.
    constexpr int32_t kFirst = 200;
    constexpr int32_t kCells = 3;
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> where(CellEdge(kFirst), CellEdge(kFirst + kCells) - 1.0f);
    std::uniform_real_distribution<float> size(1.0f, 100.0f);
    std::uniform_int_distribution<size_t> pick(0, 59);
    std::vector<std::unique_ptr<Block>> blocks;
    std::vector<std::vector<const ECollisionObject*>> model(kCells * kCells);
    const auto cellsOf = [this](const ECollisionObject& volume)
    { return mGrid->GetCellRange(volume.GetBoundsMin(), volume.GetBoundsMax()); };
    const auto list = [&](const ECollisionObject* volume, const VolumeCellRange& range, bool in)
    {
        for (int32_t row = range.minRow; row <= range.maxRow; ++row)
            for (int32_t column = range.minColumn; column <= range.maxColumn; ++column)
            {
                std::vector<const ECollisionObject*>& cell =
                    model[static_cast<size_t>((row - kFirst) * kCells + column - kFirst)];
                if (in)
                    cell.push_back(volume);
                else
                    cell.erase(std::find(cell.begin(), cell.end(), volume));
            }
    };
    std::vector<bool> listed(60, false);
    for (int32_t i = 0; i < 60; ++i)
    {
        const float x = where(engine);
        const float y = where(engine);
        blocks.push_back(
            std::make_unique<Block>(x, y, std::min(x + size(engine), CellEdge(kFirst + kCells) - 1.0f),
                                    std::min(y + size(engine), CellEdge(kFirst + kCells) - 1.0f)));
    }
    int32_t longest = 0;
    for (int32_t step = 0; step < 4000; ++step)
    {
        const size_t at = pick(engine);
        Block* block = blocks[at].get();
        if (!listed[at])
        {
            mGrid->AddVolume(block);
            list(block, cellsOf(*block), true);
            listed[at] = true;
        }
        else if (step % 3 == 0)
        {
            mGrid->RemoveVolume(block);
            list(block, cellsOf(*block), false);
            listed[at] = false;
        }
        else
        {
            // the old cells are left before the new ones are entered
            const VolumeCellRange before = cellsOf(*block);
            const kit::Vector half = block->GetBox().GetExtents();
            const float x = std::min(where(engine), CellEdge(kFirst + kCells) - 1.0f - 2.0f * half.x);
            const float y = std::min(where(engine), CellEdge(kFirst + kCells) - 1.0f - 2.0f * half.y);
            block->SetCenter(kit::Vector(x + half.x, y + half.y, 50.0f));
            mGrid->UpdateVolume(block);
            const VolumeCellRange after = cellsOf(*block);
            if (!(after == before))
            {
                list(block, before, false);
                list(block, after, true);
            }
        }
        for (int32_t row = 0; row < kCells; ++row)
            for (int32_t column = 0; column < kCells; ++column)
            {
                const EVolumeGrid::CellList& cell = mGrid->GetCell(kFirst + column, kFirst + row);
                const std::vector<const ECollisionObject*>& want =
                    model[static_cast<size_t>(row * kCells + column)];
                ASSERT_EQ(cell.GetCount(), static_cast<int32_t>(want.size()))
                    << step << " " << column << " " << row;
                for (int32_t i = 0; i < cell.GetCount(); ++i)
                    ASSERT_EQ(cell[i], want[static_cast<size_t>(i)]) << step << " " << i;
                longest = std::max(longest, cell.GetCount());
            }
    }
    // the piles grew past several rooms (1, 2, 4, 7, 11, ...)
    EXPECT_GT(longest, 12);
}

TEST_F(VolumeGridOccupancyTest, TheWholeGridAndItsLastColumnAreScanned)
{
    // one volume in each corner cell of the grid and one in the last
    // column's middle: a query over everything finds them in row order
    Block lowLeft(CellEdge(0) + 10.0f, CellEdge(0) + 10.0f, CellEdge(0) + 20.0f, CellEdge(0) + 20.0f);
    Block lowRight(CellEdge(512) + 10.0f, CellEdge(0) + 10.0f, CellEdge(512) + 20.0f, CellEdge(0) + 20.0f);
    Block middle(CellEdge(512) + 10.0f, CellEdge(256) + 10.0f, CellEdge(512) + 20.0f, CellEdge(256) + 20.0f);
    Block highLeft(CellEdge(0) + 10.0f, CellEdge(512) + 10.0f, CellEdge(0) + 20.0f, CellEdge(512) + 20.0f);
    for (Block* block : {&highLeft, &middle, &lowRight, &lowLeft})
        mGrid->AddVolume(block);
    std::vector<ECollisionObject*> got;
    mGrid->QueryBox(kit::Vector(-1e9f, -1e9f, 0.0f), kit::Vector(1e9f, 1e9f, 0.0f), got, 0);
    EXPECT_EQ(got, (std::vector<ECollisionObject*>{&lowLeft, &lowRight, &middle, &highLeft}));
    // the last column alone
    got.clear();
    mGrid->QueryBox(kit::Vector(CellEdge(512), -1e9f, 0.0f), kit::Vector(1e9f, 1e9f, 0.0f), got, 0);
    EXPECT_EQ(got, (std::vector<ECollisionObject*>{&lowRight, &middle}));
    // an inverted box covers no cell
    got.clear();
    mGrid->QueryBox(kit::Vector(100.0f, 100.0f, 0.0f), kit::Vector(-100.0f, -100.0f, 0.0f), got, 0);
    EXPECT_TRUE(got.empty());
    // a volume that leaves its cell leaves it empty for the queries
    mGrid->RemoveVolume(&middle);
    got.clear();
    mGrid->QueryBox(kit::Vector(CellEdge(512), -1e9f, 0.0f), kit::Vector(1e9f, 1e9f, 0.0f), got, 0);
    EXPECT_EQ(got, (std::vector<ECollisionObject*>{&lowRight}));
}

} // namespace
