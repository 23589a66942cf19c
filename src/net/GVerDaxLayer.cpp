#include "net/GVerDaxLayer.h"

void GVerDaxLayer::Update()
{
    // Polls the running HTTP exchange and collects its reply; no exchange is
    // ever started, so there is nothing to poll.
}
