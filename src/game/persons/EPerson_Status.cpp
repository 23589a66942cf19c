// The person's status display: the icons above the person.

#include "game/persons/EPerson.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLWString.h"

#include <memory>

namespace
{

// Creates the person's escape icon on request and destroys it when it is switched off or
// suppressed; repeated calls with true keep the existing icon.
constexpr uint32_t kIconRenderHook = 0x200000u;
constexpr int32_t kIconOrder = -2;
constexpr float kIconSize = 16.0f;

} // namespace

void EPerson::ShowEscapeIcon(bool on)
{
    if (!on || mEscapeIconSuppressed != 0)
    {
        mEscapeIcon.reset();
        return;
    }
    if (mEscapeIcon != nullptr)
        return;
    mEscapeIcon = std::make_unique<EScreenMaskTextured>(BLWString(u"mod:Textures/escape_person.dds"),
                                                        kIconRenderHook, kIconOrder);
    // A starting rectangle at the origin; UpdateStatusDisplay later moves the icon over the
    // person.
    mEscapeIcon->SetRect(0.0f, 0.0f, kIconSize, kIconSize, 255, 255, 255, 255);
}
