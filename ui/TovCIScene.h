#pragma once
// TovCIScene: the logo scene shown at launch. It waits one second of real
// time, then hands on to the title.
#include "platform/Component.h"
#include "platform/Routine.h"

class TovCIScene : public platform::Component {
public:
    static constexpr float kShowSeconds = 1.0f;  // real time

    void Awake() override;
    void Start() override;

private:
    platform::Routine GoToTitle();
};
