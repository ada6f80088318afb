#include "stats/stat_window_model.h"

#include <algorithm>

#include "stats/record_index.h"

namespace quorlex {

namespace {

constexpr PackedStamp kHourMask = 0xFFFFFF00u;
constexpr int kLongestDailyPeriod = 31;  // days

bool PlausibleDate(PackedStamp key) {
    return ValidStampDate(StampDay(key), StampMonth(key), StampYear(key));
}

// The BCD digits print as decimal digits: 17.03.08 for the 17th of March 2008. Written in
// place, as a window lists hundreds of them.
void AppendLineText(std::vector<std::string>& lines, PackedStamp key, Model model) {
    std::string& text = lines.emplace_back(8, model == Model::Orla ? '/' : '.');
    WriteHexByte(text.data(), StampDay(key));
    WriteHexByte(text.data() + 3, StampMonth(key));
    WriteHexByte(text.data() + 6, StampYear(key));
}

// Keys carry a two-digit year: a picker date outside 2000..2099 has none and selects nothing,
// rather than the same day of another century.
std::optional<PackedStamp> PickerKey(Date date) {
    const int y = int(date.year());
    if (y < 2000 || y > 2099) return std::nullopt;
    return DateToKey(date);
}

Date AddDays(Date date, int days) {
    return Date{std::chrono::sys_days{date} + std::chrono::days{days}};
}

}  // namespace

Area AreaOf(DataType type) {
    switch (type) {
        case DataType::Hourly:
            return Area::Hourly;
        case DataType::Monthly:
            return Area::Monthly;
        case DataType::Daily:
            break;
    }
    return Area::Daily;
}

StatWindowModel::StatWindowModel(Date today, StatWindowSettings settings)
    : settings_(settings), begDate_(today), endDate_(today) {}

const StatImage& StatWindowModel::image() const {
    static const StatImage kEmptyImage;
    return image_ ? *image_ : kEmptyImage;
}

void StatWindowModel::Fill(StatImage image) {
    image_ = std::move(image);
    ISortStatData();
    FillList();
}

void StatWindowModel::ISortStatData() { recordIndex_ = quorlex::ISortStatData(image()); }

void StatWindowModel::FillList() {
    devInfo_ = GetDevInfo(image(), settings_.oldBrena);
    listKeys_.clear();
    entryDates_.clear();
    lines_.clear();

    const bool hourly = dataType_ == DataType::Hourly;
    const AreaSlots& area = LayoutOf(model()).area(AreaOf(dataType_));
    // A window without data has no index and lists nothing.
    const int count = recordIndex_.empty() ? 0 : area.listed;
    if (!hourly) entryDates_.resize(count);
    // A line a day: the hourly area has 24 entries to a line.
    const int lineCount = hourly ? count / 24 + 1 : count;
    lines_.reserve(lineCount);
    listKeys_.reserve(lineCount);
    for (int i = 0; i < count; ++i) {
        const IndexEntry& entry = recordIndex_[area.first + i];
        const PackedStamp key = entry.key & kHourMask;
        // The index is in time order, so the hours of a day are neighbours: a day just
        // listed needs no second look.
        const bool listed = !listKeys_.empty() && listKeys_.back() == key;
        // A day is listed only when its record's checksum holds: the index gave every listed
        // entry whose checksum fails the invalid key, which is no plausible date.
        if (!listed && !PlausibleDate(key)) continue;
        if (!hourly) {
            const Date date = StampDate(key);
            if (date.ok()) entryDates_[i] = date;
        }
        if (listed) continue;
        AppendLineText(lines_, key, model());
        listKeys_.push_back(key);
    }

    // The first line (listKeys keeps its key) is often an incomplete day or month.
    firstLineHidden_ = settings_.hideFirst && !hourly && !lines_.empty();
    if (firstLineHidden_) lines_.erase(lines_.begin());
    selected_.assign(lines_.size(), false);

    if (!rememberedDay_.empty() && hourly) {
        const auto it = std::find(lines_.begin(), lines_.end(), rememberedDay_);
        if (it != lines_.end()) selected_[it - lines_.begin()] = true;
    }
}

PackedStamp StatWindowModel::LineKey(int line) const {
    const std::size_t k = std::size_t(line) + (firstLineHidden_ ? 1 : 0);
    return line >= 0 && k < listKeys_.size() ? listKeys_[k] : kInvalidKey;
}

std::vector<int> StatWindowModel::selectedLines() const {
    std::vector<int> lines;
    for (std::size_t k = 0; k < selected_.size(); ++k)
        if (selected_[k]) lines.push_back(int(k));
    return lines;
}

std::array<bool, kMaxSystems> StatWindowModel::systemButtonsVisible() const {
    std::array<bool, kMaxSystems> visible{};
    // A window without data knows no systems to hide: it keeps the six it was made with.
    if (!hasData()) {
        visible.fill(true);
        return visible;
    }
    for (int s = 0; s < kMaxSystems; ++s) visible[s] = devInfo_.systems[s].active;
    return visible;
}

void StatWindowModel::ClearSelection() { std::fill(selected_.begin(), selected_.end(), false); }

void StatWindowModel::SetPeriod(Date begDate, Date endDate) {
    begDate_ = begDate;
    endDate_ = endDate;
    if (endDate_ < begDate_) endDate_ = begDate_;
    const Date longest = AddDays(begDate_, kLongestDailyPeriod);
    if (dataType_ != DataType::Monthly && endDate_ > longest) endDate_ = longest;

    ClearSelection();
    const auto begKey = PickerKey(begDate_);
    if (dataType_ == DataType::Hourly) {
        for (std::size_t k = selected_.size(); begKey && k-- > 0;) {
            if (LineKey(int(k)) == *begKey) {
                selected_[k] = true;
                break;
            }
        }
        return;
    }
    // An end beyond 2099 still closes a period that began within the century.
    const PackedStamp endKey = PickerKey(endDate_).value_or(0x99123100u);
    for (std::size_t k = 0; begKey && k < selected_.size(); ++k) {
        const PackedStamp key = LineKey(int(k));
        selected_[k] = key >= *begKey && key <= endKey;
    }
}

void StatWindowModel::SelectLines(const std::vector<int>& lines) {
    ClearSelection();
    for (const int line : lines) {
        if (line < 0 || std::size_t(line) >= selected_.size()) continue;
        if (!multiSelect()) ClearSelection();
        selected_[line] = true;
    }
}

void StatWindowModel::SetPeriodFromSelection() {
    // A key that is no calendar date (31.02) leaves the picker as it is.
    const auto setDate = [](Date& picker, PackedStamp key) {
        if (const auto date = StampToDate(key)) picker = *date;
    };
    const std::vector<int> lines = selectedLines();
    if (lines.empty()) return;
    if (dataType_ == DataType::Hourly) {
        setDate(begDate_, LineKey(lines.front()));
        return;
    }
    PackedStamp smallest = 0xFFFFFFFFu, largest = 0;
    for (const int line : lines) {
        smallest = std::min(smallest, LineKey(line));
        largest = std::max(largest, LineKey(line));
    }
    setDate(begDate_, smallest);
    setDate(endDate_, largest);
}

void StatWindowModel::SetDataType(DataType type) {
    rememberedDay_.clear();
    const std::vector<int> lines = selectedLines();
    if (dataType_ == DataType::Daily && !lines.empty()) rememberedDay_ = lines_[lines.front()];
    dataType_ = type;
    FillList();
    SetPeriod(begDate_, endDate_);
}

void StatWindowModel::SelectSystem(int system) {
    if (reportBusy_ || system < 1 || system > kMaxSystems) return;
    currentSystem_ = system;
}

DecodedValues StatWindowModel::DecodeRecord(int position, int system) const {
    return quorlex::DecodeRecord(image(), devInfo_, recordIndex_, position, system, areaBase_);
}

}  // namespace quorlex
