#pragma once
// An inert block: its cell is neither blocked nor a ray stop, so colour
// passes over it. No behaviour of its own.
#include "units/TovUnit.h"

class TovUnitDisable : public TovUnit {};
