#pragma once
// The in-game editor.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class Editor : public BLSingleton<Editor>
{
public:
    Editor() = default;
    virtual ~Editor() = default;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    void Setup();
    void Update();
    void Shutdown();
    int32_t GetFrameCount() const { return mFrames; }

private:
    int32_t mFrames = 0;
};
