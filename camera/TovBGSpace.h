#pragma once
// The background plane behind the in-game view. It hangs under the camera
// object facing it, so it stays fixed in view; SetRatio sizes it to fill an
// orthographic view of the given half-height on the current screen.
#include "platform/Component.h"

class TovBGSpace : public platform::Component {
public:
    // Local scale = (2 × size × screen width ÷ screen height, 2 × size, 1).
    void SetRatio(float orthographicSize);
};
