/*
 * Fills records in a test image's flash. Stamps go in as BCD at the slot's offset from the model's
 * layout. Seal must run after every other write to the record, because it sets the last byte so
 * that the record's bytes sum to the model's target.
 */
#include "test_images.h"

#include <vector>

#include "conversions/conversions.h"

namespace quorlex::testing {

std::uint8_t* RecordAt(StatImage& image, int slot) {
    return image.flash.data() + LayoutOf(image.model).offset(slot);
}

void WriteStamp(std::uint8_t* at, Stamp stamp) {
    at[0] = ByteToBcd(stamp.hour);
    at[1] = ByteToBcd(stamp.day);
    at[2] = ByteToBcd(stamp.month);
    at[3] = ByteToBcd(stamp.year);
}

void WriteStamps(StatImage& image, int slot, Stamp record, Stamp sort) {
    std::uint8_t* r = RecordAt(image, slot);
    WriteStamp(r, record);
    WriteStamp(r + (image.model == Model::Orla ? 4 : 373), sort);
}

void Seal(StatImage& image, int slot) {
    const int size = LayoutOf(image.model).recordSize;
    std::uint8_t* r = RecordAt(image, slot);
    // The last byte is zeroed first so its old value stays out of the sum. For Orla, if the other
    // bytes sum to 0x10, it becomes 0xEF and the total wraps to 0xFF.
    r[size - 1] = 0;
    std::uint8_t sum = 0;
    for (int i = 0; i < size; ++i) sum += r[i];
    const std::uint8_t target = image.model == Model::Orla ? 0xFF : 0x00;
    r[size - 1] = std::uint8_t(target - sum);
}

void PutRecord(StatImage& image, int slot, Stamp stamp) {
    WriteStamps(image, slot, stamp, stamp);
    Seal(image, slot);
}

}  // namespace quorlex::testing
