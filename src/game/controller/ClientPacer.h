#pragma once
// How fast the host's ticks come, as a client sees them, and how fast the
// client runs to keep within a tick or two of them. The client's clock owes
// it at most real time, but a host whose frames take longer than a tick runs
// slower than real time, and a client slowed only by its lead from 5 ticks
// on would settle where that slowing matches the host: 10 to 18 ahead of it.
// The pacer sets the host's ticks heard against the ticks the client's clock
// owed it at full speed over the same span (the host's pace) and steers the
// client by its lead over the host's latest report around a target of one
// tick. Main thread only; it decides when a client's ticks run, never what
// they do.

#include <array>
#include <cstdint>

class ClientPacer
{
public:
    // the lead over the host's latest tick the client aims at
    static constexpr int32_t kTargetLead = 1;

    // Nothing heard yet: the pace is unknown.
    void Reset();
    // The match begins here and at the host at tick 0: until the host's
    // first report the client steers by its lead over tick 0.
    void BeginMatch() { mAwaitingFirstReport = true; }
    bool IsAwaitingFirstReport() const { return mAwaitingFirstReport; }
    // The client's clock owed it this many ticks at full speed.
    void AddOwedTicks(double ticks) { mOwed += ticks; }
    // The host reported this tick.
    void NoteServerTick(int32_t tick);
    // The host's ticks per full-speed tick of this client over the samples
    // held, 0 to 1; negative while too little is known.
    float GetPace() const;
    // The share of full speed the client runs at for a lead over the host's
    // latest tick: the host's pace (full speed while it is unknown), half
    // as much again for each tick behind the target and half less for each
    // tick ahead of it, never above full speed nor below a twentieth.
    float GetFactor(int32_t lead) const;

private:
    struct Sample
    {
        double owed;
        int32_t tick;
    };
    static constexpr int32_t kSamples = 16;

    std::array<Sample, kSamples> mSamples{};
    int32_t mCount = 0;
    int32_t mNewest = -1;
    double mOwed = 0.0;
    bool mAwaitingFirstReport = false;
};
