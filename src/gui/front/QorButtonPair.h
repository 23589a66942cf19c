#pragma once
// A menu's bar button and its label button: found by id in the menu's layout
// and linked as partners, so that they light up together.

#include <cstddef>
#include <cstdint>

class UIBase;
class UIContainer;
class UIDualButton;

struct QorButtonPair
{
    const char* bar;
    const char* label;
    UIDualButton* barButton = nullptr;
    UIDualButton* labelButton = nullptr;

    // Finds both buttons below the menu and links them (either may be
    // missing; then neither is linked).
    void Bind(UIContainer& menu);
    void Forget()
    {
        barButton = nullptr;
        labelButton = nullptr;
    }
    bool Holds(const UIBase* element) const;
};

// The index of the pair that holds the element; -1 for none.
template <size_t N>
int32_t PairHolding(const QorButtonPair (&pairs)[N], const UIBase* element)
{
    for (size_t i = 0; i < N; ++i)
    {
        if (pairs[i].Holds(element))
            return static_cast<int32_t>(i);
    }
    return -1;
}
