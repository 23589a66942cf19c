// The GL frame drawer's pass timing: a timer query for each pass of a
// picture (render targets, the clear, entities, terrain, the other meshes,
// the particle effects, the weather, debug output, the overlay) and beside
// it the fragments the pass wrote, collected when the driver has them.

#include "platform/kit/KitGLBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace kit
{

// While mInTarget is set no switch is made, so a pass that was already open keeps counting.
void GLFrameDrawer::TimePass(Pass pass)
{
    // a render target's world is timed with the target
    if (!mPassTiming || mInTarget)
        return;
    Issue([this, pass] { SwitchPassQuery(pass); });
}

// Ends the open pair of queries and begins a pair for the given pass. Naming the pass already open
// changes nothing; a pass returned to later in the picture gets another pair, and
// CollectPassQueries adds them up. kPassCount stands for no open pass, so it only closes.
void GLFrameDrawer::SwitchPassQuery(Pass pass)
{
    if (!mPassTiming || pass == mOpenPass)
        return;
    if (mOpenPass != kPassCount)
    {
        // GL allows one active query per target, so both must end before the next pair begins.
        glEndQuery(GL_TIME_ELAPSED);
        glEndQuery(GL_SAMPLES_PASSED);
    }
    mOpenPass = pass;
    if (pass == kPassCount)
        return;
    GLuint queries[2] = {};
    for (size_t kind = 0; kind < 2; ++kind)
    {
        // Index 0 holds names used for time, 1 those used for samples; CollectPassQueries refills
        // both.
        std::vector<uint32_t>& free = mFreeQueries[kind];
        if (free.empty())
            glGenQueries(1, &queries[kind]);
        else
        {
            queries[kind] = free.back();
            free.pop_back();
        }
    }
    glBeginQuery(GL_TIME_ELAPSED, queries[0]);
    glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
    // The open pair is always the last entry, which CollectPassQueries relies on to leave it out.
    mPassQueries.push_back(PassQuery{queries[0], queries[1], pass, false});
}

void GLFrameDrawer::EndPictureTiming()
{
    if (!mPassTiming)
        return;
    Issue(
        [this]
        {
            if (!mPassTiming)
                return;
            // With the last pair closed, its mark lets the picture be counted once, however many
            // pairs it used.
            SwitchPassQuery(kPassCount);
            if (!mPassQueries.empty())
                mPassQueries.back().last = true;
        });
}

// Adds finished results to the totals, oldest first. With wait set, reading GL_QUERY_RESULT blocks
// until the driver has the value; without it, the loop stops at the first pair that is not ready
// in both halves.
void GLFrameDrawer::CollectPassQueries(bool wait)
{
    // the open query cannot be read
    const size_t closed = mPassQueries.size() - (mOpenPass != kPassCount ? 1 : 0);
    size_t done = 0;
    while (done < closed)
    {
        const PassQuery& front = mPassQueries[done];
        GLuint available = 0;
        if (!wait)
        {
            GLuint samplesAvailable = 0;
            glGetQueryObjectuiv(front.query, GL_QUERY_RESULT_AVAILABLE, &available);
            glGetQueryObjectuiv(front.samples, GL_QUERY_RESULT_AVAILABLE, &samplesAvailable);
            available = available != 0 && samplesAvailable != 0 ? 1 : 0;
        }
        if (!wait && available == 0)
            break;
        GLuint64 ns = 0;
        GLuint64 samples = 0;
        glGetQueryObjectui64v(front.query, GL_QUERY_RESULT, &ns);
        glGetQueryObjectui64v(front.samples, GL_QUERY_RESULT, &samples);
        mPassNs[front.pass] += ns;
        mPassSamples[front.pass] += samples;
        if (front.last)
            ++mTimedPictures;
        mFreeQueries[0].push_back(front.query);
        mFreeQueries[1].push_back(front.samples);
        ++done;
    }
    mPassQueries.erase(mPassQueries.begin(), mPassQueries.begin() + static_cast<std::ptrdiff_t>(done));
}

void GLFrameDrawer::SetPassTiming(bool on)
{
    if (!mReady)
        return;
    // Must come before mPassTiming changes: SwitchPassQuery does nothing once it is off.
    if (mOpenPass != kPassCount)
        SwitchPassQuery(kPassCount);
    // Reading everything back returns the names to the free lists, so the loop below can delete
    // them all.
    CollectPassQueries(true);
    for (std::vector<uint32_t>& free : mFreeQueries)
    {
        if (!on && !free.empty())
        {
            glDeleteQueries(static_cast<GLsizei>(free.size()), free.data());
            free.clear();
        }
    }
    mPassTiming = on;
    mPassNs.fill(0);
    mPassSamples.fill(0);
    mTimedPictures = 0;
}

void GLFrameDrawer::GetPassTimes(std::vector<PassTime>& out)
{
    out.clear();
    if (!mPassTiming)
        return;
    // (waits for the driver to finish the pictures drawn)
    CollectPassQueries(true);
    static const char* const kNames[kPassCount] = {"render targets", "clear",        "entities",
                                                   "terrain",        "other meshes", "effects",
                                                   "weather",        "debug",        "overlay"};
    // The totals cover all pictures since SetPassTiming, so the picture count goes with them.
    // Nanoseconds become milliseconds: 2,500,000 gives 2.5.
    for (int pass = 0; pass < kPassCount; ++pass)
        out.push_back(PassTime{kNames[pass], static_cast<double>(mPassNs[pass]) * 1e-6, mTimedPictures,
                               mPassSamples[pass]});
}

} // namespace kit
