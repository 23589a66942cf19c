#pragma once
// The log of a mission's numbered objectives as a test sees them come and
// go: "add NN" when an objective first exists, "done NN" when it is first
// found done, each once and in the order seen. The caller says how an
// objective is found, so the log needs nothing of the game.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vxtest
{

class ObjectiveLog
{
public:
    // Looks at the objectives `prefix` followed by 01 .. `count`. `find`
    // takes an objective's name (const char*) and answers a pointer to it,
    // null while it does not exist; the pointee answers IsDone().
    template <typename Find>
    void Note(const char* prefix, int32_t count, Find find)
    {
        for (int32_t n = 1; n <= count; ++n)
        {
            char number[16];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(n));
            const auto* objective = find((std::string(prefix) + number).c_str());
            if (objective == nullptr)
                continue;
            Once(std::string("add ") + number);
            if (objective->IsDone())
                Once(std::string("done ") + number);
        }
    }

    // The entries since the last call.
    std::vector<std::string> NewEvents()
    {
        std::vector<std::string> fresh(events.begin() + static_cast<std::ptrdiff_t>(mSeen), events.end());
        mSeen = events.size();
        return fresh;
    }

    std::vector<std::string> events;

private:
    void Once(const std::string& entry)
    {
        if (std::find(events.begin(), events.end(), entry) == events.end())
            events.push_back(entry);
    }

    size_t mSeen = 0;
};

} // namespace vxtest
