/*
 * Attaches the page without a parent first, then shows it.
 */
#include "gui/front/QorPage.h"

void CQorPage::ShowInstantly()
{
    Attach(nullptr);
    Show();
}
