#include "gui/front/QorFrontEnd.h"

#include "gui/front/QORInterface.h"
#include "gui/front/QorCredits.h"
#include "gui/front/QorNotice.h"

CQorNotice& GetQorNotice()
{
    static CQorNotice notice;
    return notice;
}

CQorCredits& GetQorCredits()
{
    static CQorCredits credits;
    return credits;
}

void HandInFrontEndGlobals()
{
    // an owner's own choice (a test's dialog) stays
    if (QORInterface::GetGlobalDialog(QorGlobal::kNotice) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kNotice, &GetQorNotice());
    if (QORInterface::GetGlobalDialog(QorGlobal::kCredits) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kCredits, &GetQorCredits());
}
