// Decoded records as JSON: one object per record with the fields that `quorlex-cli records`
// prints, and a document of the records of one export.
#pragma once

#include <ostream>
#include <string>

#include "stats/record_export.h"

namespace quorlex {

class JsonWriter;

// {"pos":P,"offset":O,"stamp":"DD.MM.YY HH","heat":[4],"heatInc":[4],"mass":[4],
// "massInc":[4],"volume":[4],"volumeInc":[4],"temp":[4],"press":[4],"timeTotal":[6],
// "timeInc":[6],"flags":"…"}: the stamp is the record stamp's bytes as two hexadecimal digits
// each; numbers the shortest text that reads back to the same value, null when damaged and for
// the increments of an area's first record.
void WriteRecordJson(JsonWriter& json, const RecordRow& row);
std::string RecordJson(const RecordRow& row);

// {"model":"Vesko-Brena","serialNumber":N,"area":"daily","system":S,"records":[…]} with one
// record object a line, UTF-8.
void WriteRecordsJson(const RecordsExport& records, std::ostream& out);

// "hourly", "daily", "monthly": the names `quorlex-cli` gives the data types.
const char* DataTypeName(DataType type);

}  // namespace quorlex
