// The kit's entity messages (Game::SendMsg and the entity's message
// function) and the debug triangles of a frame.

#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "platform/kit/KitRenderer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// Records each message it is handed, in order of arrival, so that a test can look at them after
// SendMsg returns.
class Listener : public kit::Entity
{
public:
    struct Message
    {
        int32_t id;
        const void* record;
        // A byte count carried in the pointer's own bits, not an address: cast it back to an
        // integer and never dereference it.
        const void* size;
    };
    void MessageFunction(int32_t id, const void* p1, const void* p2) override
    {
        // Only the pointers are kept, so the sender's record has to outlive the checks made on
        // them.
        messages.push_back({id, p1, p2});
    }
    std::vector<Message> messages;
};

TEST(KitMessages, SendMsgHandsTheRecordAndItsSizeToTheTargetAtOnce)
{
    Listener listener;
    kit::Entity plain;
    const double record[3] = {1.0, 2.0, 3.0};
    kit::Game& game = kit::GetGame();
    game.SendMsg(&listener, 10000, record, sizeof(record));
    game.SendMsg(&listener, 11001, nullptr, 0);
    // no target, or an entity without a message function of its own
    game.SendMsg(nullptr, 10000, record, sizeof(record));
    game.SendMsg(&plain, 10000, record, sizeof(record));
    // Two of the four sends arrive. No update or frame runs in between, so delivery has to happen
    // inside SendMsg itself.
    ASSERT_EQ(listener.messages.size(), 2u);
    EXPECT_EQ(listener.messages[0].id, 10000);
    // The same address comes out as went in: the record is passed through, not copied.
    EXPECT_EQ(listener.messages[0].record, record);
    EXPECT_EQ(reinterpret_cast<size_t>(listener.messages[0].size), sizeof(record));
    EXPECT_EQ(listener.messages[1].id, 11001);
    EXPECT_EQ(listener.messages[1].record, nullptr);
}

TEST(KitMessages, DebugTrianglesJoinTheFrameWithTheirSettings)
{
    kit::Renderer& renderer = kit::GetRenderer();
    // The renderer is shared, so its current frame may already hold triangles; the checks count
    // from here instead of from zero.
    const size_t before = renderer.GetCurrentFrame().debugTriangles.size();
    renderer.DrawSingleTriangle(kit::Vector(0, 0, 0), kit::Vector(50, 0, 0), kit::Vector(0, 50, 0),
                                0x80FF0000u, 0, 1);
    renderer.DrawSingleTriangle(kit::Vector(1, 2, 3), kit::Vector(4, 5, 6), kit::Vector(7, 8, 9), 0xFF00FF00u,
                                2, 0);
    // Fetched after both draws, since adding to a vector may move its elements.
    const std::vector<kit::Triangle3D>& triangles = renderer.GetCurrentFrame().debugTriangles;
    ASSERT_EQ(triangles.size(), before + 2);
    const kit::Triangle3D& first = triangles[before];
    EXPECT_EQ(first.b.x, 50.0f);
    EXPECT_EQ(first.c.y, 50.0f);
    EXPECT_EQ(first.color, 0x80FF0000u);
    EXPECT_EQ(first.transparency, 0);
    EXPECT_EQ(first.flags, 1);
    const kit::Triangle3D& second = triangles[before + 1];
    EXPECT_EQ(second.a.z, 3.0f);
    EXPECT_EQ(second.transparency, 2);
    EXPECT_EQ(second.flags, 0);
}

} // namespace
