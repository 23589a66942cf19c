#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace
{

volatile std::sig_atomic_t g_signalled = 0;

// Only async-signal-safe work: a flag, and for the second signal the
// default action raised again.
void OnQuitSignal(int signal)
{
    if (g_signalled != 0)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signalled = 1;
}

} // namespace

void InstallQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // system calls the signal interrupts go on; the frame loop sees the flag
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool IsQuitSignalled()
{
    return g_signalled != 0;
}

void ResetQuitSignals()
{
    g_signalled = 0;
}
