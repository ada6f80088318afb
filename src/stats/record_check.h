// The validity rule of an archive record, on the record's bytes with the model known to the
// compiler: the record index applies it to every slot of a file it opens.
#pragma once

#include <cstdint>

#include "conversions/conversions.h"
#include "stats/record_layout.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorlex {

template <Model M>
inline constexpr int kRecordSize =
    M == Model::Orla ? kOrlaLayout.recordSize : kBrenaLayout.recordSize;

// Every slot of either model lies inside the flash region.
static_assert(std::size_t(kBrenaLayout.slotCount) * kBrenaLayout.recordSize <= kFlashSize);
static_assert(std::size_t(kOrlaLayout.slotCount) * kOrlaLayout.recordSize <= kFlashSize);

// The 8-bit sum of Size bytes. On x86 four independent sums of 16 lanes run side by side and
// are folded once at the end.
template <int Size>
inline std::uint8_t ByteSum(const std::uint8_t* bytes) {
#ifdef __SSE2__
    static_assert(Size % 64 == 0);
    const auto load = [bytes](int at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, b = zero, c = zero, d = zero;
    for (int i = 0; i < Size; i += 64) {
        a = _mm_add_epi8(a, load(i));
        b = _mm_add_epi8(b, load(i + 16));
        c = _mm_add_epi8(c, load(i + 32));
        d = _mm_add_epi8(d, load(i + 48));
    }
    // Each half of the lanes summed into a 16-bit count; the low byte of their sum is the sum.
    const __m128i halves = _mm_sad_epu8(_mm_add_epi8(_mm_add_epi8(a, b), _mm_add_epi8(c, d)), zero);
    return std::uint8_t(_mm_cvtsi128_si32(halves) + _mm_extract_epi16(halves, 4));
#else
    std::uint8_t sum = 0;
    for (int i = 0; i < Size; ++i) sum += bytes[i];
    return sum;
#endif
}

template <Model M>
inline std::uint8_t RecordSumOf(const std::uint8_t* record) {
    return ByteSum<kRecordSize<M>>(record);
}

// The checksum rule: the 8-bit sum of the record is 0x00 (Vesko-Brena) or 0xFF (Vesko-Orla).
template <Model M>
inline bool ValidCSOf(const std::uint8_t* record) {
    return RecordSumOf<M>(record) == (M == Model::Orla ? 0xFF : 0x00);
}

// A plausible date in the record's stamp and a good checksum.
template <Model M>
inline bool ValidRecordOf(const std::uint8_t* record) {
    const std::uint8_t* stamp = record + kRecordStamp;
    return ValidStampDate(stamp[1], stamp[2], stamp[3]) && ValidCSOf<M>(record);
}

}  // namespace quorlex
