#pragma once
// The hooks of a component kind the engine calls, as bits: found once, when
// a component is added, from the hooks its kind overrides.
#include <cstdint>

namespace platform {

enum ComponentHook : uint8_t {
    kHookStart = 1,
    kHookUpdate = 2,
    kHookFixedUpdate = 4,
    kHookOnGUI = 8,
    kHookOnDisable = 16,
    kHookOnDestroy = 32,
    kHookAll = 63,
    // Hooks that wait for the component's Start.
    kHooksAfterStart = kHookStart | kHookUpdate | kHookFixedUpdate | kHookOnGUI,
};

}  // namespace platform
