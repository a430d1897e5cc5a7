// The check of the fast fewest-press solver: the game's first solver, kept as it was.
#pragma once

#include "engine/engine.h"

// The same answer FewestPresses must give, found by chasing the lights from every top row:
// microseconds a board.
Solution OracleFewestPresses(const Lights& lights);
