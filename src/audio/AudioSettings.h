#pragma once
// The audio layer's console variables. The volume callbacks hand a new value
// to AHelper (when it exists) without writing the variable back; the three
// mix settings take effect at the next InitAudio and say so.

#include "ge_baselib/ConsoleVar.h"

extern ConsoleVar a_debug;
extern ConsoleVar a_2dvolume;
extern ConsoleVar a_3dvolume;
extern ConsoleVar a_voicevolume;
extern ConsoleVar a_musicvolume;
extern ConsoleVar a_videovolume;
extern ConsoleVar soundMaxDistance;
extern ConsoleVar a_mixchannels;
extern ConsoleVar a_mixfrequency;
extern ConsoleVar a_mixbitrate;
extern ConsoleVar a_mixspeakercfg;
