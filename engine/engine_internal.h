// Engine internals shared between its source files.
#pragma once

#include "moon_phase.h"

namespace MoonPhase {

// Lets pending user-interface events run through the installed hook, if any.
void RunEventPump();

// JulianToDate(PhaseInstant(lunation, phase)).
OaDate PhaseDate(Lunation lunation, PhaseCode phase);

} // namespace MoonPhase
