#include "units/TovUnitMaterialManager_Texture.h"

platform::Color TovUnitMaterialManager_Texture::ConvertEnumToColor(eUnitColor color) {
    switch (color) {
        case eUnitColor::None: return {0, 0, 0, 0};
        case eUnitColor::Red: return {1, 0.349f, 0.349f, 1};
        case eUnitColor::Orange: return {1, 0.647f, 0.38f, 1};
        case eUnitColor::Yellow: return {0.996f, 0.89f, 0.352f, 1};
        case eUnitColor::Lime: return {0.8f, 0.964f, 0.38f, 1};
        case eUnitColor::Green: return {0.454f, 0.937f, 0.482f, 1};
        case eUnitColor::Emerald: return {0.219f, 0.982f, 0.78f, 1};
        case eUnitColor::Blue: return {0, 0.807f, 0.996f, 1};
        case eUnitColor::Marine: return {0.25f, 0.34f, 0.77f, 1};
        case eUnitColor::Purple: return {0.804f, 0.482f, 1, 1};
        case eUnitColor::Magenta: return {0.98f, 0.43f, 0.98f, 1};
        case eUnitColor::Black: return {0.1f, 0.1f, 0.1f, 1};
        case eUnitColor::White: return {1, 1, 1, 1};
        case eUnitColor::Gray: return {0.5f, 0.5f, 0.5f, 1};
        default: return {0.3f, 0, 0, 1};  // Reserved, Transparent and unknown values
    }
}
