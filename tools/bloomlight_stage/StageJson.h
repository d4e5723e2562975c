#pragma once
// The tool's JSON form of a stage file, in both directions:
//
//   {"format": "TovDataHandler_V3", "size": [X, Y],
//    "cells": [{"x": 0, "y": 0, "UnitType": "ColorRay", ...}, ...],
//    "camera": {"CameraMode": "Perspective", "PosX": 5, ...}}
//
// `cells` holds every non-null board element, y outer, x inner, each with
// its record's members under their field names (five for a
// TovUnitInfo_ToSave cell, eight otherwise). `camera` exists for
// TovDataHandler_V3 only. Enumeration values print by name, or as a number
// where the value has no name; floats print so they read back to the same
// 32-bit value ("NaN", "Infinity", "-Infinity" as strings).
//
// Reading: `format` defaults to TovDataHandler_V3, `size` to [10, 10],
// `camera` and every cell member to a new record's values; enumeration
// values by name or number. Unknown keys, wrong types, unnamed enumeration
// numbers (the camera mode excepted, which readers ignore), cells outside
// the board or given twice are errors (json::Error naming the place).
#include <cstdint>
#include <optional>
#include <string_view>

#include "camera/eCameraMode.h"
#include "stagedata/StageRecords.h"
#include "stagedata/TovCameraInfo_ToSave.h"
#include "json/Json.h"
#include "units/TovUnitInfo.h"
#include "units/UnitTypes.h"

namespace stagetool {

// The largest board side `import` writes. The game's board is 10 x 10;
// larger boards are legal in the format (their outer cells are dropped on
// load), so the tool takes them, up to a size that encodes in moments.
inline constexpr int32_t kMaxImportBoardSide = 100;

// --- enumeration values ---------------------------------------------------
// By name where the value has one, else the number.
json::Value EnumToJson(eUnitType v);
json::Value EnumToJson(eUnitColor v);
json::Value EnumToJson(eUnitDirection v);
json::Value EnumToJson(eBlendType v);
json::Value EnumToJson(eCameraMode v);

// A name, or a number that has a name (any int32 for the camera mode).
eUnitType UnitTypeFromJson(const json::Value& v, std::string_view path);
eUnitColor UnitColorFromJson(const json::Value& v, std::string_view path);
eUnitDirection UnitDirectionFromJson(const json::Value& v, std::string_view path);
eBlendType BlendTypeFromJson(const json::Value& v, std::string_view path);
eCameraMode CameraModeFromJson(const json::Value& v, std::string_view path);

// --- records ----------------------------------------------------------------
// Appends the record's members to `object`.
void AppendCellMembers(json::Value& object, const TovUnitInfo_ToSave_V2& cell);
void AppendCellMembers(json::Value& object, const TovUnitInfo_ToSave& cell);
void AppendCellMembers(json::Value& object, const TovUnitInfo& cell);

json::Value CameraToJson(const TovCameraInfo_ToSave& camera);
TovCameraInfo_ToSave CameraFromJson(const json::Value& v, std::string_view path);

// --- whole stages -------------------------------------------------------------
json::Value StageToJson(const TovStageObject& stage);
TovStageObject StageFromJson(const json::Value& document);

}  // namespace stagetool
