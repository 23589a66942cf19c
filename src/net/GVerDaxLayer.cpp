#include "net/GVerDaxLayer.h"

void GVerDaxLayer::Update()
{
    // no request is running
}
