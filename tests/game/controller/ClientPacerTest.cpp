// The host's pace as a client measures it from the reports it hears, and
// the share of full speed it runs at for its lead.

#include "game/controller/ClientPacer.h"

#include <gtest/gtest.h>

namespace
{

// Reports of every third tick from a host at the pace, the client's clock
// owing it one full-speed tick between each two of its frames.
void Hear(ClientPacer& pacer, double pace, int32_t reports, int32_t& tick)
{
    for (int32_t i = 0; i < reports; ++i)
    {
        pacer.AddOwedTicks(3.0 / pace);
        tick += 3;
        pacer.NoteServerTick(tick);
    }
}

TEST(ClientPacer, MeasuresTheHostsPaceAndStartsAfreshAfterASilenceOrAnEarlierTick)
{
    for (double pace : {1.0, 0.5, 0.25})
    {
        ClientPacer pacer;
        int32_t tick = 0;
        EXPECT_LT(pacer.GetPace(), 0.0f) << "nothing heard";
        Hear(pacer, pace, 1, tick);
        EXPECT_LT(pacer.GetPace(), 0.0f) << "one report is no span";
        Hear(pacer, pace, 20, tick);
        EXPECT_NEAR(pacer.GetPace(), pace, 1e-4) << pace;
        // the same report again changes nothing
        pacer.NoteServerTick(tick);
        EXPECT_NEAR(pacer.GetPace(), pace, 1e-4);

        // two seconds without a report: the silence is not measured
        pacer.AddOwedTicks(41.0);
        Hear(pacer, pace, 1, tick);
        EXPECT_LT(pacer.GetPace(), 0.0f) << pace;
        Hear(pacer, pace, 4, tick);
        EXPECT_NEAR(pacer.GetPace(), pace, 1e-4);

        // a tick before the latest (a new match) starts afresh too
        tick = 0;
        Hear(pacer, pace, 1, tick);
        EXPECT_LT(pacer.GetPace(), 0.0f);
    }
    // a host never counts as faster than the client's full speed
    ClientPacer fast;
    int32_t tick = 0;
    Hear(fast, 2.0, 10, tick);
    EXPECT_FLOAT_EQ(fast.GetPace(), 1.0f);
}

TEST(ClientPacer, TheFactorFollowsThePaceAndTheLead)
{
    struct Case
    {
        double pace; // 0: not measured
        int32_t lead;
        float factor;
    };
    const Case cases[] = {
        {0.0, -3, 1.0f}, {0.0, 1, 1.0f},  {0.0, 2, 0.5f},  {0.0, 3, 0.05f}, {0.0, 10, 0.05f},
        {0.5, 1, 0.5f},  {0.5, 0, 0.75f}, {0.5, -1, 1.0f}, {0.5, 2, 0.25f}, {0.25, 1, 0.25f},
        {1.0, 1, 1.0f},  {1.0, 2, 0.5f},  {1.0, -4, 1.0f},
    };
    for (const Case& c : cases)
    {
        ClientPacer pacer;
        int32_t tick = 0;
        if (c.pace > 0.0)
            Hear(pacer, c.pace, 10, tick);
        EXPECT_NEAR(pacer.GetFactor(c.lead), c.factor, 1e-4) << c.pace << " " << c.lead;
    }
    // the match's start waits for the first report; the report ends it
    ClientPacer pacer;
    EXPECT_FALSE(pacer.IsAwaitingFirstReport());
    pacer.BeginMatch();
    EXPECT_TRUE(pacer.IsAwaitingFirstReport());
    pacer.NoteServerTick(3);
    EXPECT_FALSE(pacer.IsAwaitingFirstReport());
    pacer.BeginMatch();
    pacer.Reset();
    EXPECT_FALSE(pacer.IsAwaitingFirstReport());
}

} // namespace
