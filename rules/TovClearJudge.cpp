#include "rules/TovClearJudge.h"

#include <algorithm>
#include <array>

#include "rules/TovColorLayer.h"
#include "rules/TovUnitKindTraits.h"

namespace {

constexpr uint8_t kBlocked = 1;
constexpr uint8_t kColorizeAndBlock = 2;
constexpr uint8_t kMirrorLeft = 4;
constexpr uint8_t kMirrorRight = 8;

// Travel directions as the judge numbers them: eUnitDirection's Left..Bottom.
constexpr uint8_t kLeft = 1, kTop = 2, kRight = 3, kBottom = 4;
constexpr int kStepX[5] = {0, -1, 0, 1, 0};
constexpr int kStepY[5] = {0, 0, 1, 0, -1};  // Top is y + 1

bool InTable(eUnitColor c) { return static_cast<int>(c) >= 0 && static_cast<int>(c) < kUnitColorCount; }

// The mixing rule for every pair of colours of the table.
const std::array<std::array<uint8_t, kUnitColorCount>, kUnitColorCount>& MixTable() {
    static const auto table = [] {
        std::array<std::array<uint8_t, kUnitColorCount>, kUnitColorCount> t{};
        for (int a = 0; a < kUnitColorCount; ++a)
            for (int b = 0; b < kUnitColorCount; ++b)
                t[static_cast<size_t>(a)][static_cast<size_t>(b)] = static_cast<uint8_t>(
                    rules::BlendingColor(static_cast<eUnitColor>(a), static_cast<eUnitColor>(b)));
        return t;
    }();
    return table;
}

// The direction a ray leaves a mirror cell in (the same turns as Blend's).
uint8_t Reflect(uint8_t mirrorFlags, uint8_t incoming) {
    if (mirrorFlags & kMirrorRight) {  // lower left to upper right
        switch (incoming) {
            case kTop: return kRight;
            case kRight: return kTop;
            case kLeft: return kBottom;
            default: return kLeft;
        }
    }
    switch (incoming) {  // upper left to lower right
        case kTop: return kLeft;
        case kRight: return kBottom;
        case kLeft: return kTop;
        default: return kRight;
    }
}

}  // namespace

TovClearJudge::TovClearJudge(const TovRulesBoard& board)
    : sizeX_(board.SizeX()), sizeY_(board.SizeY()), board_(board) {
    const size_t tiles = static_cast<size_t>(sizeX_) * static_cast<size_t>(sizeY_);
    color_.assign(tiles, 0);
    flags_.assign(tiles, 0);
    unitOfCell_.assign(tiles, -1);
    for (int32_t y = 0; y < sizeY_; ++y)
        for (int32_t x = 0; x < sizeX_; ++x) {
            const TovUnitInfo& info = board.Cell({x, y});
            if (info.UnitType == eUnitType::None) continue;
            unitOfCell_[Index(x, y)] = static_cast<int>(cells_.size());
            cells_.push_back({x, y});
            own_.push_back(Compile(info));
        }
    for (const Look& look : own_) placed_.push_back(&look);
}

TovClearJudge::Look TovClearJudge::Compile(const TovUnitInfo& info) const {
    const TovUnitKindTraits& traits = KindTraits(info.UnitType);
    Look look;
    look.info = info;
    look.mark = static_cast<uint8_t>(traits.mark);
    look.emission = static_cast<uint8_t>(traits.emission);
    look.target = traits.isTarget;
    look.exotic = !InTable(info.UnitColor) ||
                  std::any_of(info.MultipleColors.begin(), info.MultipleColors.end(), [](eUnitColor c) { return !InTable(c); });
    look.color = look.exotic ? 0 : static_cast<uint8_t>(info.UnitColor);
    look.reflect = info.UnitDirection == eUnitDirection::Left ? kMirrorLeft
                   : info.UnitDirection == eUnitDirection::Right ? kMirrorRight : 0;
    look.vertical = info.RayDirs[0] != eUnitDirection::None;
    look.stage = std::clamp(static_cast<int>(info.UnitDirection), 0, std::max(sizeX_, sizeY_) + 1);
    const bool eachOwn = traits.emission == eEmission::RaysEachColour;
    for (size_t k = 0; k < 4; ++k) {
        const int d = static_cast<int>(info.RayDirs[k]);
        look.rayDir[k] = d >= kLeft && d <= kBottom ? static_cast<uint8_t>(d) : 0;
        const eUnitColor c = eachOwn ? info.MultipleColors[k] : info.UnitColor;
        look.rayColor[k] = InTable(c) ? static_cast<uint8_t>(c) : 0;
    }
    return look;
}

int TovClearJudge::UnitAt(TovPoint2D p) const { return Inside(p.x, p.y) ? unitOfCell_[Index(p.x, p.y)] : -1; }

eUnitColor TovClearJudge::ColorAt(TovPoint2D p) const {
    if (!Inside(p.x, p.y)) return eUnitColor::None;
    return exactColors_.empty() ? static_cast<eUnitColor>(color_[Index(p.x, p.y)]) : exactColors_[Index(p.x, p.y)];
}

void TovClearJudge::SetFlags(int32_t x, int32_t y, uint8_t flags) {
    if (Inside(x, y)) flags_[Index(x, y)] = flags;
}

void TovClearJudge::Paint(int32_t x, int32_t y, uint8_t color) {
    if (!Inside(x, y)) return;
    const size_t i = Index(x, y);
    if (flags_[i] & kBlocked) return;
    color_[i] = MixTable()[color_[i]][color];
}

void TovClearJudge::Mark(size_t unit) {
    const Look& look = *placed_[unit];
    const int32_t x = cells_[unit].x, y = cells_[unit].y;
    switch (static_cast<eCellMark>(look.mark)) {
        case eCellMark::Open: SetFlags(x, y, 0); break;
        case eCellMark::Block: SetFlags(x, y, kBlocked | kColorizeAndBlock); break;
        case eCellMark::PaintAndStop: SetFlags(x, y, kColorizeAndBlock); break;
        case eCellMark::Mirror: SetFlags(x, y, look.reflect); break;
        case eCellMark::GrowBlock:
            SetFlags(x, y, kBlocked | kColorizeAndBlock);
            for (int i = 0; i < look.stage; ++i) {
                if (look.vertical) {
                    SetFlags(x, y + i, kBlocked | kColorizeAndBlock);
                    SetFlags(x, y - i, kBlocked | kColorizeAndBlock);
                } else {
                    SetFlags(x + i, y, kBlocked | kColorizeAndBlock);
                    SetFlags(x - i, y, kBlocked | kColorizeAndBlock);
                }
            }
            break;
        case eCellMark::Unchanged: break;
    }
}

void TovClearJudge::Trace(int32_t x, int32_t y, uint8_t direction, uint8_t color) {
    for (int depth = 0; depth < rules::kMaxRaySegments && direction != 0; ++depth) {
        int32_t qx = x + kStepX[direction], qy = y + kStepY[direction];
        if (!Inside(qx, qy)) return;
        for (;;) {
            const size_t i = Index(qx, qy);
            const uint8_t flags = flags_[i];
            if (flags & kBlocked) return;
            color_[i] = MixTable()[color_[i]][color];
            if (flags & kColorizeAndBlock) return;
            if (flags & (kMirrorLeft | kMirrorRight)) {
                direction = Reflect(flags, direction);
                x = qx, y = qy;
                break;  // the next segment starts at the mirror
            }
            qx += kStepX[direction], qy += kStepY[direction];
            if (!Inside(qx, qy)) return;
        }
    }
}

void TovClearJudge::Emit(size_t unit) {
    const Look& look = *placed_[unit];
    const int32_t x = cells_[unit].x, y = cells_[unit].y;
    const uint8_t c = look.color;
    switch (static_cast<eEmission>(look.emission)) {
        case eEmission::Nothing: break;
        case eEmission::Neighbours:
            Paint(x - 1, y, c);
            Paint(x + 1, y, c);
            Paint(x, y - 1, c);
            Paint(x, y + 1, c);
            color_[Index(x, y)] = c;
            break;
        case eEmission::Rays:
        case eEmission::RaysEachColour:
            for (size_t k = 0; k < 4; ++k) Trace(x, y, look.rayDir[k], look.rayColor[k]);
            color_[Index(x, y)] = c;
            break;
        case eEmission::Grow: {
            const int stage = look.stage;
            if (look.vertical) {
                Paint(x - 1, y, c);
                Paint(x + 1, y, c);
                for (int i = 1; i < stage; ++i) {
                    Paint(x - 1, y - i, c);
                    Paint(x + 1, y - i, c);
                    Paint(x - 1, y + i, c);
                    Paint(x + 1, y + i, c);
                }
                Paint(x, y - stage, c);
                Paint(x, y + stage, c);
            } else {
                Paint(x, y - 1, c);
                Paint(x, y + 1, c);
                for (int i = 1; i < stage; ++i) {
                    Paint(x - i, y - 1, c);
                    Paint(x - i, y + 1, c);
                    Paint(x + i, y - 1, c);
                    Paint(x + i, y + 1, c);
                }
                Paint(x + stage, y, c);
                Paint(x - stage, y, c);
            }
            break;
        }
    }
}

bool TovClearJudge::Clears() {
    const size_t units = cells_.size();
    for (size_t u = 0; u < units; ++u)
        if (placed_[u]->exotic) return ClearsExactly();
    exactColors_.clear();
    std::fill(color_.begin(), color_.end(), uint8_t{0});
    std::fill(flags_.begin(), flags_.end(), uint8_t{0});
    // Every block is in place before any colour moves.
    for (size_t u = 0; u < units; ++u) Mark(u);
    for (size_t u = 0; u < units; ++u) Emit(u);
    bool any = false;
    for (size_t u = 0; u < units; ++u) {
        const Look& look = *placed_[u];
        if (!look.target) continue;
        const eUnitColor on = static_cast<eUnitColor>(color_[Index(cells_[u].x, cells_[u].y)]);
        if (!rules::TargetSatisfied(look.info.UnitColor, on)) return false;
        any = true;
    }
    return any;
}

bool TovClearJudge::ClearsExactly() {
    for (size_t u = 0; u < cells_.size(); ++u) board_.Cell(cells_[u]) = placed_[u]->info;
    const TovColorLayer layer = rules::Blend(board_, false);
    exactColors_.assign(color_.size(), eUnitColor::None);
    for (int32_t y = 0; y < sizeY_; ++y)
        for (int32_t x = 0; x < sizeX_; ++x) exactColors_[Index(x, y)] = layer.GetColor({x, y});
    return rules::IsComplete(board_, layer);
}
