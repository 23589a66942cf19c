/*
 * Looks up both buttons by id, makes each the other's partner and tells whether an element is one
 * of them.
 */
#include "gui/front/QorButtonPair.h"

#include "ui/UIContainer.h"
#include "ui/UIDualButton.h"

void QorButtonPair::Bind(UIContainer& menu)
{
    barButton = FindChildAs<UIDualButton>(menu, bar);
    labelButton = FindChildAs<UIDualButton>(menu, label);
    if (barButton != nullptr && labelButton != nullptr)
    {
        barButton->SetPartner(labelButton);
        labelButton->SetPartner(barButton);
    }
}

bool QorButtonPair::Holds(const UIBase* element) const
{
    // An unbound button is null, so a null element would match it without the first test.
    return element != nullptr && (element == barButton || element == labelButton);
}
