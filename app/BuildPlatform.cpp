#include "app/BuildPlatform.h"

const char* PlatformName(ePlatform platform) {
    switch (platform) {
        case ePlatform::GooglePlay: return "GooglePlay";
        case ePlatform::iOS: return "iOS";
        case ePlatform::Web_Kongregate: return "Web_Kongregate";
        case ePlatform::Steam: return "Steam";
        case ePlatform::NonSteamPC: return "NonSteamPC";
        case ePlatform::NonGoogleAndroid: return "NonGoogleAndroid";
    }
    return nullptr;
}

bool PlatformReportsAchievements(ePlatform platform) {
    return platform == ePlatform::GooglePlay || platform == ePlatform::Steam || platform == ePlatform::NonSteamPC;
}
