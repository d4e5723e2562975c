#pragma once
// TovStageManager_Steam: a stage-manager component that carries no fields and
// no behaviour; on Steam TovStageManager keeps the progress in the save file.
#include "platform/Component.h"

class TovStageManager_Steam : public platform::Component {};
