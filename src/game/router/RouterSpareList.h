#pragma once
// The router's lists of spare storage: the emptied containers of ended
// searches, kept for later ones so that a search start takes room already
// made rather than allocating anew. One list per element type, reserved once
// for `reserved` entries and never destroyed (like the node blocks: a search
// that ends during static teardown still finds its list). Main thread only.

#include <cstddef>
#include <vector>

template <class T, size_t reserved>
std::vector<T>& RouterSpareList()
{
    static std::vector<T>* spares = []
    {
        auto* made = new std::vector<T>();
        made->reserve(reserved);
        return made;
    }();
    return *spares;
}
