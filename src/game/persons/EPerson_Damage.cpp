// The person's damage and injury.

#include "game/persons/EPerson.h"

void EPerson::SetStandingTraceBox() {}
