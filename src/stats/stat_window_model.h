// The statistics window without its widgets: the image, its record index, the list of days,
// the period, the data type and the system. A window shows this state and passes the user's
// actions on to the setters below, which keep the list, its selection and the period
// consistent.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "conversions/conversions.h"
#include "stats/dev_info.h"
#include "stats/record.h"
#include "stats/stat_image.h"

namespace quorlex {

enum class DataType { Hourly = 1, Daily = 2, Monthly = 3 };

// The settings of the program that the window follows.
struct StatWindowSettings {
    bool hideFirst = false;  // "HideFirst": the daily and monthly lists omit their first line
    bool oldBrena = false;   // "OldBrena": older rule of the Vesko-Brena channel marks
};

class StatWindowModel {
public:
    // An empty window: no data, daily data type, system 1, both pickers on today.
    explicit StatWindowModel(Date today, StatWindowSettings settings = {});

    // Takes the image (its model included), builds the record index and fills the list.
    void Fill(StatImage image);
    void ISortStatData();
    // Rebuilds the device information, the system buttons, the list and its keys and dates.
    void FillList();

    // The period as the pickers give it: the end follows the start, a daily or hourly period
    // spans at most 31 days, and the lines of the period are selected.
    void SetPeriod(Date begDate, Date endDate);
    // The list's selection as the user left it (line numbers); a single-selection list keeps
    // only the last. Then SetPeriodFromSelection makes it the period.
    void SelectLines(const std::vector<int>& lines);
    // The period spans the dates of the selected lines (the start alone for hourly data).
    void SetPeriodFromSelection();
    // The data type and its list; the selected day survives going to hourly.
    void SetDataType(DataType type);
    // The current system (1..6); refused while a report is being made.
    void SelectSystem(int system);

    // The settings dialog changed "HideFirst" or "OldBrena": they apply from the next FillList,
    // so that the lines on show keep the keys they were listed with.
    void SetSettings(StatWindowSettings settings) { settings_ = settings; }
    void SetReportBusy(bool busy) { reportBusy_ = busy; }
    void SetAreaBase(int areaBase) { areaBase_ = areaBase; }

    // Decodes the record at an index position for a system with the window's area base.
    DecodedValues DecodeRecord(int position, int system) const;

    // The window's image; a window that never received data shows the shared empty image.
    const StatImage& image() const;
    Model model() const { return image().model; }
    bool hasData() const { return image_.has_value(); }
    DataType dataType() const { return dataType_; }
    int currentSystem() const { return currentSystem_; }
    bool reportBusy() const { return reportBusy_; }
    int areaBase() const { return areaBase_; }
    const StatWindowSettings& settings() const { return settings_; }
    const RecordIndex& recordIndex() const { return recordIndex_; }
    const DevInfo& devInfo() const { return devInfo_; }

    // Sort keys of the listed days in list order, the hidden first one included.
    const std::vector<PackedStamp>& listKeys() const { return listKeys_; }
    // Date of each index entry of the current daily or monthly area (empty for hourly); no
    // date where the entry's key is no plausible or no calendar date.
    const std::vector<std::optional<Date>>& entryDates() const { return entryDates_; }
    const std::string& rememberedDay() const { return rememberedDay_; }

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<bool>& selection() const { return selected_; }
    std::vector<int> selectedLines() const;
    bool multiSelect() const { return dataType_ != DataType::Hourly; }
    // The key of a list line: shifted by one while "HideFirst" hides the first line.
    PackedStamp LineKey(int line) const;

    Date begDate() const { return begDate_; }
    Date endDate() const { return endDate_; }
    bool endDateEnabled() const { return dataType_ != DataType::Hourly; }
    // Buttons of systems 1..6: shown for the active systems; all six while there is no data.
    std::array<bool, kMaxSystems> systemButtonsVisible() const;

private:
    void ClearSelection();

    StatWindowSettings settings_;
    std::optional<StatImage> image_;  // none in an empty window, which so holds no 514 KiB
    DataType dataType_ = DataType::Daily;
    int currentSystem_ = 1;
    bool reportBusy_ = false;
    int areaBase_ = 0;
    RecordIndex recordIndex_;
    DevInfo devInfo_;
    std::vector<PackedStamp> listKeys_;
    std::vector<std::optional<Date>> entryDates_;
    std::string rememberedDay_;
    std::vector<std::string> lines_;
    std::vector<bool> selected_;
    bool firstLineHidden_ = false;  // "HideFirst" removed the first line at the last FillList
    Date begDate_;
    Date endDate_;
};

// The area that a data type shows.
Area AreaOf(DataType type);

}  // namespace quorlex
