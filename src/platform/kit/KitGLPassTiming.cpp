// The GL frame drawer's pass timing: a timer query for each pass of a
// picture (render targets, the clear, entities, terrain, the other meshes,
// debug output, the overlay), collected when the driver has them.

#include "platform/kit/KitGLBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace kit
{

void GLFrameDrawer::TimePass(Pass pass)
{
    // a render target's world is timed with the target
    if (!mPassTiming || mInTarget)
        return;
    Issue([this, pass] { SwitchPassQuery(pass); });
}

void GLFrameDrawer::SwitchPassQuery(Pass pass)
{
    if (!mPassTiming || pass == mOpenPass)
        return;
    if (mOpenPass != kPassCount)
        glEndQuery(GL_TIME_ELAPSED);
    mOpenPass = pass;
    if (pass == kPassCount)
        return;
    GLuint query = 0;
    if (mFreeQueries.empty())
        glGenQueries(1, &query);
    else
    {
        query = mFreeQueries.back();
        mFreeQueries.pop_back();
    }
    glBeginQuery(GL_TIME_ELAPSED, query);
    mPassQueries.push_back(PassQuery{query, pass, false});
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
            SwitchPassQuery(kPassCount);
            if (!mPassQueries.empty())
                mPassQueries.back().last = true;
        });
}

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
            glGetQueryObjectuiv(front.query, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!wait && available == 0)
            break;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(front.query, GL_QUERY_RESULT, &ns);
        mPassNs[front.pass] += ns;
        if (front.last)
            ++mTimedPictures;
        mFreeQueries.push_back(front.query);
        ++done;
    }
    mPassQueries.erase(mPassQueries.begin(), mPassQueries.begin() + static_cast<std::ptrdiff_t>(done));
}

void GLFrameDrawer::SetPassTiming(bool on)
{
    if (!mReady)
        return;
    if (mOpenPass != kPassCount)
        SwitchPassQuery(kPassCount);
    CollectPassQueries(true);
    if (!on && !mFreeQueries.empty())
    {
        glDeleteQueries(static_cast<GLsizei>(mFreeQueries.size()), mFreeQueries.data());
        mFreeQueries.clear();
    }
    mPassTiming = on;
    mPassNs.fill(0);
    mTimedPictures = 0;
}

void GLFrameDrawer::GetPassTimes(std::vector<PassTime>& out)
{
    out.clear();
    if (!mPassTiming)
        return;
    // (waits for the driver to finish the pictures drawn)
    CollectPassQueries(true);
    static const char* const kNames[kPassCount] = {"render targets", "clear", "entities", "terrain",
                                                   "other meshes",   "debug", "overlay"};
    for (int pass = 0; pass < kPassCount; ++pass)
        out.push_back(PassTime{kNames[pass], static_cast<double>(mPassNs[pass]) * 1e-6, mTimedPictures});
}

} // namespace kit
