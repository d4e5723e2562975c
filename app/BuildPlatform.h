#pragma once
// The build's vocabulary that folders below the bootstrap share: the store
// platform and the execution mode, and the platform this run was built for
// as the bootstrap recorded it. Including this, unlike TovProcess.h, pulls
// in no component.
#include <cstdint>

enum class ePlatform : int32_t { GooglePlay = 0, iOS = 1, Web_Kongregate = 2, Steam = 3, NonSteamPC = 4, NonGoogleAndroid = 5 };
enum class eExecMode : int32_t { Editor = 0, Game = 1 };

const char* PlatformName(ePlatform platform);
// Whether builds for `platform` evaluate and report achievements: Google
// Play's service, and the desktop stores, whose builds keep achievements of
// their own (there is no store service on a desktop).
bool PlatformReportsAchievements(ePlatform platform);

struct TovBuildPlatform {
    // Set by the bootstrap when it is created (TovProcess::GetPlatform is this value).
    static inline ePlatform Current = ePlatform::NonSteamPC;
};
