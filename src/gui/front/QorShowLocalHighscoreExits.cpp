/*
 * Passes each way out of the result lists straight to the dialog that carries it out: quitting
 * goes through CQorFreeplayQuit, the publish question and the resume through the dialogs their
 * accessors return.
 */
#include "gui/front/QorShowLocalHighscoreExits.h"

#include "gui/front/QorFreeplayQuit.h"
#include "gui/front/QorMissionSucceeded.h"
#include "gui/front/QorPublishScore.h"

namespace highscoreexits
{

void QuitFreeplay(bool toFreeplayMenu)
{
    if (toFreeplayMenu)
        CQorFreeplayQuit::QuitToFreeplayMenu();
    else
        CQorFreeplayQuit::QuitToMainMenu();
}

void AskPublish(int32_t points, int32_t seconds)
{
    GetQorPublishScore().AskPublish(points, seconds);
}

void ResumeAfterResult()
{
    GetQorMissionSucceeded().ResumeAfterResult();
}

} // namespace highscoreexits
