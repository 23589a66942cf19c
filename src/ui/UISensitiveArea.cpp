#include "ui/UISensitiveArea.h"

UISensitiveArea& UISensitiveArea::Global()
{
    // never destroyed: it must outlive every modal dialog and the manager
    // that point at it
    static UISensitiveArea* const instance = new UISensitiveArea();
    return *instance;
}
