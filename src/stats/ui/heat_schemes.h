// The heat-scheme pictures of the technical-information view: one schematic drawing of
// 100 × 75 pixels in 16 colours per system type, drawn here from simple shapes (supply pipes
// red, return pipes blue, hot water magenta, cold water cyan; flow meters, temperature
// sensors and pressure gauges where the type measures them).
#pragma once

#include <QImage>

namespace quorlex {

inline constexpr int kSchemeWidth = 100;
inline constexpr int kSchemeHeight = 75;

// The picture of a number of the scheme table (0 to 13, 19, 100); 100 and any number
// without a scheme give the blank picture.
QImage HeatScheme(int number);

}  // namespace quorlex
