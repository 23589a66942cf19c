#pragma once
// A mission that finishes the game from inside its own run (its result or
// its tick, which the controller is calling) asks for the session to end
// instead of ending it there: at the start of the next frame the controller
// ends the session and resets the scene, before a pending campaign load.
// Any end of a session takes a pending request along, so that it never
// reaches a later session. Process-wide, main thread only.

namespace QOR
{

void RequestSessionEnd();
bool IsSessionEndRequested();
void CancelSessionEndRequest();

} // namespace QOR
