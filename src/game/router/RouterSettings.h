#pragma once
// The router's console settings: the debug view, the local search's
// manoeuvre lengths, costs and limits, the street network's position labels
// and the street search's lane-offset method. None is read-only or kept in
// the settings file, and none has a change callback.
// The movement actions' own k7_rf_ settings live in
// game/actions/ActionSettings.h.

#include "ge_baselib/ConsoleVar.h"

#include <functional>

class ERouterEnvironment;

// Non-zero draws the environment and every pending search (the controller's
// debug key cycles it 0, 1, 2).
extern ConsoleVar k7_rf_debug;
// Persons may use curved manoeuvres.
extern ConsoleVar k7_rf_personusecurve;
// Manoeuvre lengths of persons (and other non-vehicles), vehicles and
// watercraft.
extern ConsoleVar k7_rf_bop;
extern ConsoleVar k7_rf_bov;
extern ConsoleVar k7_rf_bos;
// Heading tolerance of straight manoeuvres (radians).
extern ConsoleVar k7_rf_mad;
// Radius factor of the clearance and the corner reach.
extern ConsoleVar k7_rf_adf;
// Cost of turning on the spot.
extern ConsoleVar k7_rf_htp;
// Weight of the remaining estimate in the priority.
extern ConsoleVar k7_rf_tef;
// Share of pi up to which one curve may turn.
extern ConsoleVar k7_rf_tdtf;
// Cost factor of length driven backwards.
extern ConsoleVar k7_rf_backfactor;
// Cost of a change of driving direction.
extern ConsoleVar k7_rf_changepenalty;
// Most items taken from the open list, largest open-list size, largest
// node count.
extern ConsoleVar k7_rf_mscl;
extern ConsoleVar k7_rf_mqsl;
extern ConsoleVar k7_rf_mtsl;
// Labels every street node with its index and position in the debug view.
extern ConsoleVar k7_rf_showstreetpos;
// How a street route's inner lane points are offset from the nodes:
// 0 mitre, 1 line cut, 2 bisector, 3 outgoing side.
extern ConsoleVar k7_rf_streetmode;

// The collision environment the console commands work on: the route
// finder's unless another source is installed (tests install their own);
// without one the commands that need it do nothing.
using RouterEnvironmentSource = std::function<ERouterEnvironment*()>;
void SetRouterCommandEnvironment(RouterEnvironmentSource source);
ERouterEnvironment* GetRouterCommandEnvironment();

// Names the router's console commands so that the linker keeps them with
// the settings (they live in RouterCommands.cpp, which nothing else names).
void KeepRouterCommands();
