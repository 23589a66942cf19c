// The person's status display: the icons above the person.

#include "game/persons/EPerson.h"
#include "game/world/EScreenMask.h"
#include "ge_baselib/BLWString.h"

#include <memory>

namespace
{

constexpr uint32_t kIconRenderHook = 0x200000u;
constexpr int32_t kIconOrder = -2;

} // namespace

void EPerson::ShowEscapeIcon(bool on)
{
    if (!on || mEscapeIconSuppressed != 0)
    {
        mEscapeIcon.reset();
        return;
    }
    if (mEscapeIcon == nullptr)
        mEscapeIcon = std::make_unique<EScreenMaskTextured>(BLWString(u"mod:Textures/escape_person.dds"),
                                                            kIconRenderHook, kIconOrder);
}
