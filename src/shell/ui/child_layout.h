// Where the main window puts its child windows: the message log along the bottom of the frame
// at its whole width, the other windows above it in a cascade, each whole, so that the log's
// last lines stay in view. Pure geometry, in the coordinates of the frame's area.
#pragma once

#include <QRect>
#include <QSize>

namespace quorlex {

// The main window's smallest size.
inline constexpr QSize kSmallestFrame(400, 300);

// The main window's size at its first start, on a screen whose free part is available (empty
// when unknown): room for the windows a read opens, above the log, where the screen allows.
QSize FirstFrameSize(const QSize& available);

// The log's place: along the bottom of the area, at its whole width.
QRect LogPlace(const QSize& area, int logHeight);

// Where the other windows go: the part of the area above the log when the log is in its
// place, the whole area otherwise (log: the log window's rectangle, an empty one when it is
// minimized or hidden).
QRect FreeArea(const QSize& area, const QRect& log);

// The place of the index-th window of a cascade whose windows stand step pixels apart: at its
// size within free when it fits there; otherwise, when it fits the whole area, at the top of
// it, where it may cover the log but stays whole; a window larger than the whole area is
// shrunk to free (it scrolls either way, and the log stays in view).
QRect CascadePlace(const QRect& free, const QSize& area, QSize size, int index, int step);

}  // namespace quorlex
