#pragma once
// The registration of the fire incidents with the freeplay controller's
// factory.

// Gives the controller's factory the creators of the fire incidents, and
// takes them out again.
void RegisterFireIncidents();
void UnregisterFireIncidents();
