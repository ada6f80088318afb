// What the read-parameters dialog decides: which archives a statistics read takes and how
// much of them. It outlives the dialog, so the last choice holds until the next OK.
#pragma once

#include "acquisition/read_request.h"
#include "conversions/conversions.h"

namespace quorlex {

enum class ReadScope { All, Range, Last };

// The dialog's controls at the moment of OK.
struct ReadDialogState {
    ReadScope scope = ReadScope::Range;
    bool hours = false;
    bool days = true;
    bool months = false;
    Date begDate;
    Date endDate;
    int lastHours = 24;        // 0 to 864
    int lastDays = 30;         // 0 to 368
    bool autoDecDate = false;  // setting "AutoDecDate"
};

struct ReadChoice {
    bool ReadAll = false;
    bool ReadLast = false;
    bool ReadRange = false;
    bool ReadHours = false;
    bool ReadDays = false;
    bool ReadMonths = false;
    int LastHours = 0;
    int LastDays = 0;
    PackedStamp RangeFrom = 0;
    PackedStamp RangeTo = kInvalidKey;
};

// The range of the two pickers: an end before the start becomes the start.
struct PickerRange {
    PackedStamp from;
    PackedStamp to;
    bool endMoved;  // the end picker is to show the start date
};
PickerRange RangeOfPickers(Date begDate, Date endDate);

// OK: the new choice, from the controls and the counts kept from an earlier choice.
ReadChoice ConfirmReadChoice(const ReadDialogState& state, const ReadChoice& previous);

// The selection a statistics read starts with: the counts go to the job one larger, and only
// when they are not 0.
ReadSelection SelectionOf(const ReadChoice& choice);

}  // namespace quorlex
