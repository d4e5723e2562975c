/*
 * Reads the achievement table from a text resource and reports to APIManager the rows that a game
 * event satisfies. Awake registers the instance and loads the rows into ACHs. Later,
 * CheckOnThisPlatform passes a condition and value to CheckAllCondition, which filters the rows
 * through CheckCondition and hands the matches to ExecuteAchievement. No record is kept here of
 * what was already reported, so repeating an event repeats the request.
 */
#include "services/TovAchievement.h"

#include <cctype>
#include <charconv>
#include <set>

#include "app/BuildPlatform.h"
#include "platform/Engine.h"
#include "platform/TextResources.h"
#include "services/APIManager.h"

namespace {

// Keeps empty pieces, so cell positions stay fixed: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty piece. The separator must not be empty, because the scan advances by its
// length.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A decimal integer with optional white space round it and an optional sign.
std::optional<int32_t> ParseInteger(const std::string& cell) {
    size_t begin = 0, end = cell.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(cell[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(cell[end - 1]))) --end;
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (begin < end && cell[begin] == '+') ++begin;
    int32_t value = 0;
    const char* first = cell.data() + begin;
    const char* last = cell.data() + end;
    auto [stop, error] = std::from_chars(first, last, value);
    // The whole trimmed cell must be consumed: "12a" stops early and is refused, as are an empty
    // cell and a number outside the int32_t range.
    if (first == last || error != std::errc() || stop != last) return std::nullopt;
    return value;
}

}  // namespace

// Rows are appended only once fully checked, so on an error the table holds exactly the good rows
// before the bad line.
TovAchievementTable ParseAchievementTable(const std::string& text) {
    TovAchievementTable table;
    std::set<int32_t> keys;
    int lineNumber = 0;
    for (const std::string& line : Split(text, "\r\n")) {
        // Counted before blank lines are skipped, so the number in an error matches the line in
        // the text.
        ++lineNumber;
        // Text ending in CR LF yields one last empty piece, which this also skips.
        if (line.empty()) continue;
        auto fail = [&](const std::string& why) { table.error = "line " + std::to_string(lineNumber) + ": " + why; };
        // A lone line feed or carriage return means the file's lines do not end in CR LF.
        if (line.find_first_of("\r\n") != std::string::npos) {
            fail("holds a line break that is not CR LF");
            break;
        }
        const std::vector<std::string> cells = Split(line, ",");
        if (cells.size() < 6) {
            fail("fewer than six cells");
            break;
        }
        TovAchievementInfo info;
        // Pairs zero-based cell positions with the fields they fill; error messages add 1, so
        // position 3 is reported as cell 4.
        const struct {
            int cell;
            int32_t* field;
        } numbers[] = {{0, &info.UniqueIndex}, {3, &info.ConditionCheckIndex}, {4, &info.ConditionValue}, {5, &info.ProgressType}};
        // The break below leaves only the inner loop, so this flag carries the failure out to the
        // line loop.
        bool numbersRead = true;
        for (const auto& number : numbers) {
            auto value = ParseInteger(cells[number.cell]);
            if (!value) {
                fail("cell " + std::to_string(number.cell + 1) + " is not an integer");
                numbersRead = false;
                break;
            }
            *number.field = *value;
        }
        if (!numbersRead) break;
        auto hidden = ParseInteger(cells[2]);
        if (!hidden) {
            fail("cell 3 is not an integer");
            break;
        }
        // Any integer other than 1 reads as not hidden; only a non-integer is an error.
        info.IsHidden = *hidden == 1;
        info.PlatformKey = cells[1];
        // Every comma splits, so neither a title nor a description can contain one.
        if (cells.size() > 6) info.Title = cells[6];
        if (cells.size() > 7) info.Description = cells[7];
        // The set's insert reports false for an index already seen, which ends the load and leaves
        // the earlier row in place.
        if (!keys.insert(info.UniqueIndex).second) {
            fail("unique index " + std::to_string(info.UniqueIndex) + " is used twice");
            break;
        }
        table.rows.push_back(std::move(info));
    }
    return table;
}

void TovAchievement::CheckOnThisPlatform(eAchievementCondition condition, int value, bool allowGreaterValue) {
    if (!PlatformReportsAchievements(TovBuildPlatform::Current) || !Instance) return;
    Instance->CheckAllCondition(condition, value, allowGreaterValue);
}

void TovAchievement::Awake() {
    Instance = this;
    LoadAchievementFromTextAsset();
}

void TovAchievement::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TovAchievement::LoadAchievementFromTextAsset() {
    // Cleared before reading, so a failed load leaves no rows rather than stale ones.
    ACHs.clear();
    std::string error;
    auto text = platform::LoadTextResource(engine().application(), kTablePath, &error);
    if (!text) {
        engine().log().Error(std::string("Achievement table ") + kTablePath + " could not be read: " + error);
        return;
    }
    TovAchievementTable table = ParseAchievementTable(*text);
    // The rows are kept even when an error is set; moving them out leaves table.error intact for
    // the next line.
    ACHs = std::move(table.rows);
    if (table.error) engine().log().Error(std::string("Achievement table ") + kTablePath + ", " + *table.error);
}

void TovAchievement::CheckAllCondition(eAchievementCondition condition, int value, bool allowGreaterValue) {
    for (const auto& info : ACHs)
        if (info.ConditionCheckIndex == static_cast<int32_t>(condition) && CheckCondition(info, value, allowGreaterValue))
            ExecuteAchievement(info, value);
}

// For an Unlock row with value 10, an event value of 12 passes only with allowGreaterValue. Step
// rows pass with any value, and an unknown progress type never matches.
bool TovAchievement::CheckCondition(const TovAchievementInfo& info, int value, bool allowGreaterValue) const {
    switch (static_cast<eAchievementProgress>(info.ProgressType)) {
        case eAchievementProgress::Step_AlwaysTryUpdate: return true;
        case eAchievementProgress::Unlock: return allowGreaterValue ? value >= info.ConditionValue : value == info.ConditionValue;
    }
    return false;
}

void TovAchievement::ExecuteAchievement(const TovAchievementInfo& info, int value) {
    if (!PlatformReportsAchievements(TovBuildPlatform::Current) || !APIManager::Instance) return;
    // The service may answer after this component is destroyed, so the result callback holds a Ref
    // and logs only while it is still set.
    const platform::Ref<TovAchievement> self(this);
    auto logResult = [self](const char* what, std::string key) {
        // The key is held as the callback's own string, but `what` stays a bare pointer, so
        // callers must pass text that outlives the answer, such as a literal.
        return [self, what, key = std::move(key)](bool success) {
            if (self) self->engine().log().Info(std::string(what) + " : " + key + " (success:" + (success ? "True" : "False") + ")");
        };
    };
    switch (static_cast<eAchievementProgress>(info.ProgressType)) {
        case eAchievementProgress::Unlock:
            APIManager::Instance->UnlockAchievement(info.PlatformKey, logResult("UnlockAchievement", info.PlatformKey));
            break;
        case eAchievementProgress::Step_AlwaysTryUpdate:
            // Sends the event's value as the step count, not the row's ConditionValue.
            APIManager::Instance->SetStepsAtLeastAchievement(info.PlatformKey, value,
                                                            logResult("TryUpdateAchievement", info.PlatformKey));
            break;
    }
}

// The returned pointer refers into ACHs and is invalid once the table is loaded again.
const TovAchievementInfo* TovAchievement::GetAchievementInfo(int uniqueIndex) const {
    for (const auto& info : ACHs)
        if (info.UniqueIndex == uniqueIndex) return &info;
    engine().log().Error("GetAchievementInfo : no achievement " + std::to_string(uniqueIndex));
    return nullptr;
}
