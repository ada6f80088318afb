// The cells of one decoded record in its row, the same in every report.
#include "reports/report_parts.h"

namespace quorlex {

namespace {

// The balance of two channels' increments: the larger side shows the difference, the other
// side a dash. first gets channel 2's excess, second channel 1's.
void WriteBalance(ValueBlock& block, int row, std::string_view first, std::string_view second,
                  double channel1, double channel2, std::string_view dash) {
    // Equal increments take the else branch, so first gets a difference of 0 and second the dash;
    // channel1 5 and channel2 3 put a dash in first and 2 in second.
    if (channel1 > channel2) {
        block.Set(row, Column(first), std::string(dash));
        block.Set(row, Column(second), Measured(channel1 - channel2, dash));
    } else {
        block.Set(row, Column(first), Measured(channel2 - channel1, dash));
        block.Set(row, Column(second), std::string(dash));
    }
}

}  // namespace

DecodedValues ReportRecord(const ReportJob& job, int position) {
    DecodedValues v = DecodeRecord(job.image(), job.devInfo(), job.recordIndex(), position,
                                   job.system, job.areaBase);
    // Only the record at areaBase goes through ForgetIncrements; every other position keeps its
    // decoded increments.
    if (position == job.areaBase) ForgetIncrements(v);
    return v;
}

void WriteRecordCells(ValueBlock& block, int row, const DecodedValues& v, const DashTexts& dashes) {
    // Channel n takes the nth column after each group's first, so n = 1 puts heat in D and mass in
    // L; columns S and W both receive the temperature.
    for (int n = 0; n < kChannelSlots; ++n) {
        block.Set(row, Column("C") + n, Number(v.heat[n]));
        block.Set(row, Column("G") + n, Measured(v.heatInc[n], dashes.heatIncrement));
        block.Set(row, Column("K") + n, Number(v.mass[n]));
        block.Set(row, Column("O") + n, Measured(v.massInc[n], dashes.flowIncrement));
        block.Set(row, Column("BK") + n, Number(v.volume[n]));
        block.Set(row, Column("BP") + n, Measured(v.volumeInc[n], dashes.flowIncrement));
        block.Set(row, Column("S") + n, Measured(v.temp[n], dashes.temperature));
        block.Set(row, Column("W") + n, Measured(v.temp[n], dashes.temperature));
        block.Set(row, Column("AA") + n, Measured(v.press[n], dashes.pressure));
    }
    // BA and BB repeat channel 1's volume and increment outside the per-channel groups.
    block.Set(row, Column("BA"), Number(v.volume[0]));
    block.Set(row, Column("BB"), Measured(v.volumeInc[0], dashes.flowIncrement));
    // Time counter k goes k columns past AE and AK, so k = 2 fills AG and AM.
    for (int k = 0; k < kTimeCounters; ++k) {
        block.Set(row, Column("AE") + k, Number(v.timeTotal[k]));
        block.Set(row, Column("AK") + k, Number(v.timeInc[k]));
    }
    // Mass balances go to AX/AY and volume balances to BU/BV, each from channels 1 and 2.
    WriteBalance(block, row, "AX", "AY", v.massInc[0], v.massInc[1], dashes.flowIncrement);
    WriteBalance(block, row, "BU", "BV", v.volumeInc[0], v.volumeInc[1], dashes.flowIncrement);
}

}  // namespace quorlex
