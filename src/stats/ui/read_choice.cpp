/*
 * Turns the read dialog's controls into a ReadChoice, and a ReadChoice into the ReadSelection that
 * a statistics read starts with. RangeOfPickers turns the two picker dates into packed keys.
 * ConfirmReadChoice builds the new choice from those keys, the scope, the archive flags and the
 * choice already in force. SelectionOf then copies the choice across, raising the two "last"
 * counts by one.
 */
#include "stats/ui/read_choice.h"

namespace quorlex {

PickerRange RangeOfPickers(Date begDate, Date endDate) {
    PickerRange range{DateToKey(begDate), DateToKey(endDate), false};
    // The check works on the packed keys, not on the dates; endMoved tells the dialog to move its
    // end picker as well.
    if (range.to < range.from) {
        range.to = range.from;
        range.endMoved = true;
    }
    return range;
}

ReadChoice ConfirmReadChoice(const ReadDialogState& state, const ReadChoice& previous) {
    // Copying the previous choice keeps its LastHours and LastDays when this OK is not a "last
    // records" read.
    ReadChoice choice = previous;
    const PickerRange range = RangeOfPickers(state.begDate, state.endDate);
    choice.RangeFrom = range.from;
    choice.RangeTo = range.to;

    choice.ReadHours = state.hours;
    choice.ReadDays = state.days;
    choice.ReadMonths = state.months;
    choice.ReadAll = state.scope == ReadScope::All;
    choice.ReadLast = state.scope == ReadScope::Last;
    choice.ReadRange = state.scope == ReadScope::Range;

    if (choice.ReadAll) {
        // With fewer than three archives the chosen ones are read over the widest range.
        choice.RangeFrom = 0;
        choice.RangeTo = kInvalidKey;
    }
    if (choice.ReadLast) {
        choice.LastHours = state.lastHours;
        choice.LastDays = state.lastDays;
    }
    // ReadAll stays set only with all three boxes ticked. With scope All and fewer boxes, ReadLast
    // and ReadRange are also false, so the choice carries no scope flag, only the widest range set
    // above.
    if (!(state.hours && state.days && state.months)) choice.ReadAll = false;

    // The start is moved back one day through the unpacked stamp; a RangeFrom of 0, as after scope
    // All, is left as it is.
    if (state.autoDecDate && choice.RangeFrom != 0) {
        std::uint8_t stamp[4];
        UnpackStamp(choice.RangeFrom, stamp);
        PrevDay(stamp);
        choice.RangeFrom = PackStamp(stamp);
    }
    return choice;
}

ReadSelection SelectionOf(const ReadChoice& choice) {
    ReadSelection selection;
    selection.ReadAll = choice.ReadAll;
    selection.ReadRange = choice.ReadRange;
    selection.ReadLast = choice.ReadLast;
    // For example, LastHours 24 becomes HourCount 25; with 0, HourCount keeps the ReadSelection
    // default.
    if (choice.LastHours != 0) selection.HourCount = choice.LastHours + 1;
    if (choice.LastDays != 0) selection.DayCount = choice.LastDays + 1;
    selection.ReadHours = choice.ReadHours;
    selection.ReadDays = choice.ReadDays;
    selection.ReadMonths = choice.ReadMonths;
    selection.RangeFrom = choice.RangeFrom;
    selection.RangeTo = choice.RangeTo;
    return selection;
}

}  // namespace quorlex
