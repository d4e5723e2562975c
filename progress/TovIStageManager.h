#pragma once
// TovIStageManager: a stage-manager component that carries no fields and no
// behaviour; the progress lives in TovStageManager.
#include "platform/Component.h"

class TovIStageManager : public platform::Component {};
