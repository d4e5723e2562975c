#pragma once
// TovStageInfo: the progress record of one stage — cleared or not, and the
// shortest, longest and latest time and move count of its clears. The
// sentinels below mean "no clear recorded yet"; the first recorded clear
// replaces all six. A plain record of fields: the save file writes it field
// by field in this order.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class TovStageInfo {
public:
    int32_t Index = 1;
    bool IsClear = false;
    float TimesToClearMin = std::numeric_limits<float>::max();
    float TimesToClearMax = std::numeric_limits<float>::lowest();
    float TimesToClearAve = std::numeric_limits<float>::lowest();  // the latest clear, not an average
    int32_t MovesToClearMin = std::numeric_limits<int32_t>::max();
    int32_t MovesToClearMax = std::numeric_limits<int32_t>::min();
    int32_t MovesToClearAve = std::numeric_limits<int32_t>::min();  // the latest clear, not an average

    // Every field back to its default (Index becomes 1).
    void Reset() { *this = TovStageInfo(); }
    // Records one clear: keeps the extremes, overwrites the latest values.
    void UpdateRecord(int32_t stageIndex, bool isClear, float timesToClear, int32_t movesToClear);

    bool operator==(const TovStageInfo&) const = default;
};

// The records of a game, index = stage number, element 0 a placeholder. The
// stage manager, its save back-end and the world map share one array; loads
// and resets replace whole elements, so holders of a single record fetch it
// from the array again afterwards.
using TovStageInfoArray = std::vector<std::shared_ptr<TovStageInfo>>;
