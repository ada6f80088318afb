// The record index: every record slot of the image with its sort key, each archive area
// sorted into time order with invalid records last.
#pragma once

#include "stats/record.h"
#include "stats/stat_image.h"

namespace quorlex {

// One entry per slot of the image's model (none for an image without a model). Keys of the
// daily and monthly areas have the hour byte 0; an invalid record has kInvalidKey. Entries
// with equal keys keep slot order. Vesko-Orla monthly slots beyond the sorted ones keep their
// slot order and keys.
RecordIndex ISortStatData(const StatImage& image);

}  // namespace quorlex
