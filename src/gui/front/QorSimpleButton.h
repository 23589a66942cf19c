#pragma once
// A push button that carries one number, such as the index of the list
// entry it shows; -1 is none.

#include "ui/UIButton.h"

#include <cstdint>

class UIQorSimpleButton : public UIButton
{
public:
    static constexpr int32_t kNoValue = -1;

    const char* GetClassName() const override { return "UIQorSimpleButton"; }

    void SetValue(int32_t value) { mValue = value; }
    void ClearValue() { mValue = kNoValue; }
    bool HasValue() const { return mValue >= 0; }
    int32_t GetValue() const { return mValue; }

private:
    int32_t mValue = kNoValue;
};
