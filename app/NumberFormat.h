#pragma once
#include <cstdio>
#include <string>

// Numbers in log texts use the default decimal form of a single-precision
// value: up to seven significant digits, no trailing zeros ("0.5", "12").
inline std::string FormatFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}
