#pragma once
// The texts of the interface and the fonts they are drawn with.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class TextManager : public BLSingleton<TextManager>
{
public:
    TextManager() = default;
    virtual ~TextManager() = default;
    TextManager(const TextManager&) = delete;
    TextManager& operator=(const TextManager&) = delete;

    void Flush();
};
