#pragma once
// The front end's dialogs that live for the whole run (the notice and the
// credits page): made once, handed to the GUI root when the main menu is
// made, and only attached and detached from then on.

class CQorCredits;
class CQorNotice;

void HandInFrontEndGlobals();
CQorNotice& GetQorNotice();
CQorCredits& GetQorCredits();
