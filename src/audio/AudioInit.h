#pragma once
// The audio layer's start, per-frame update and end.

// Prints "Init Audio...", marks the layer started, then makes and starts in
// turn the sample channels (AHelper, 64 channels), the device (AMixer), the
// audio manager and the listener (AEnvironment). A failed step answers false
// and leaves what exists for DestroyAudio.
bool InitAudio();
// Only when started: prints "Destroy Audio..." and releases and deletes the
// listener, the manager, the device and the channels, in this order.
void DestroyAudio();
// Once the audio manager exists: its update, the listener's and the
// channels', in this order; then outputs that do not run by themselves mix
// the time that passed. Always true.
bool UpdateAudio();
// True once an InitAudio ran to its end (until DestroyAudio).
bool IsAudioInitialized();
