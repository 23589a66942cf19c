#pragma once
// The in-game editor: its set-up, its per-frame update (which counts the
// frames it ran) and its tear-down. The editor's start creates it and the
// game systems' shutdown deletes it, so an instance exists exactly in editor
// mode.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class Editor : public BLSingleton<Editor>
{
public:
    Editor() = default;
    virtual ~Editor() = default;

    void Setup();
    void Update();
    void Shutdown();
    int32_t GetFrameCount() const { return mFrames; }

private:
    int32_t mFrames = 0;
};
