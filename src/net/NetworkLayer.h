#pragma once
// Network start-up and shutdown, and the network's console variables.
//
// InitNetwork comes once at start-up, before anything else of the network
// is used; DestroyNetwork once at exit. Besides the device choice they set
// up what every stream needs: memory archives make their streams as
// NetBitStreams, and the program-wide message codec exists between the two
// calls. Main thread.

#include "ge_baselib/ConsoleVar.h"

// Logs "Init Network...", stores the host name (at most 256 characters) in
// net_localhostname and lets the device manager choose the interface; then
// installs the bit-stream factory and creates the message codec. Answers
// the device choice: false when no interface qualifies (the rest is done
// all the same).
bool InitNetwork();
// Nothing when InitNetwork did not run. Otherwise destroys the codec, then
// logs "Destroy Network...", deactivates and deletes the device manager.
void DestroyNetwork();
bool IsNetworkInitialised();

// Read-only unless noted; addresses are dotted text.
extern ConsoleVar net_protocolversion; // int 2; nothing reads it
extern ConsoleVar net_generictimeout;  // int 20, writable; nothing reads it
extern ConsoleVar net_relaxedtimeout;  // int 90, writable; nothing reads it
extern ConsoleVar net_localip;         // the chosen interface's address
extern ConsoleVar net_localhostname;   // the host name
extern ConsoleVar net_devicenetmask;
extern ConsoleVar net_devicebcastaddr;
extern ConsoleVar net_devicebcastsupp;
extern ConsoleVar net_devicemcastsupp;
extern ConsoleVar net_deviceppp;
