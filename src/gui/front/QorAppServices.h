#pragma once
// What the game GUI asks of the application above it: the application
// installs these at start-up and empties them at shutdown. Until then a
// quit request and a gamma change go nowhere, no frame is drawn out of
// turn, the program does not want to quit, counts as one processor and
// lists no video modes. Header only.

#include "platform/kit/KitRenderer.h"

#include <cstdint>
#include <functional>
#include <vector>

struct QorAppServices
{
    // The frame loop ends after the current frame; the program shuts down
    // normally.
    std::function<void()> requestQuit;
    // One whole frame at once, outside the frame loop (a page's progress
    // during a long operation).
    std::function<void()> renderFrameNow;
    std::function<bool()> wantsToQuit;
    // More than one hardware thread.
    std::function<bool()> isMultiProcessor;
    // The adapter's modes of at least the height, each size once.
    std::function<void(std::vector<kit::VideoMode>& out, int32_t minHeight)> listVideoModes;
    std::function<void(float gamma)> setDisplayGamma;
    // The next frame's raw frame time reads 0 (a full-screen video starts
    // without the time spent before it).
    std::function<void()> resetRawFrameTime;
};

inline QorAppServices& GetQorAppServices()
{
    static QorAppServices services;
    return services;
}
