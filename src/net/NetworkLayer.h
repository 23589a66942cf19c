#pragma once
// Network start-up and shutdown. On this system sockets need no start-up of
// their own; the calls keep their place in the program's order and its log.

// Logs "Init Network..." and marks the layer started; true.
bool InitNetwork();
// Nothing when never started; else logs "Destroy Network..." and clears the
// mark.
void DestroyNetwork();
bool IsNetworkInitialised();
