#include "shell/ui/child_layout.h"

#include <algorithm>

namespace quorlex {

namespace {

// The first frame holds the current-readings window with its 25 rows, or a statistics window,
// above the message log.
constexpr QSize kFirstSize(800, 780);
// Room left around the first frame for the desktop's own frame and panels.
constexpr QSize kScreenMargin(40, 60);

bool Fits(const QSize& size, const QRect& room) {
    return size.width() <= room.width() && size.height() <= room.height();
}

}  // namespace

QSize FirstFrameSize(const QSize& available) {
    if (available.isEmpty()) return kFirstSize;
    return kFirstSize.boundedTo(available - kScreenMargin).expandedTo(kSmallestFrame);
}

QRect LogPlace(const QSize& area, int logHeight) {
    const int height = std::min(logHeight, area.height());
    return QRect(0, area.height() - height, area.width(), height);
}

QRect FreeArea(const QSize& area, const QRect& log) {
    const QRect whole(QPoint(0, 0), area);
    if (log.isEmpty() || log != LogPlace(area, log.height()) || log.top() <= 0) return whole;
    return QRect(0, 0, area.width(), log.top());
}

QRect CascadePlace(const QRect& free, const QSize& area, QSize size, int index, int step) {
    const QRect whole(QPoint(0, 0), area);
    QRect room = free;
    if (!Fits(size, free)) {
        if (Fits(size, whole))
            room = whole;
        else
            size = size.boundedTo(free.size());
    }
    const int offset = index * step;
    const int x = room.x() + std::min(offset, room.width() - size.width());
    const int y = room.y() + std::min(offset, room.height() - size.height());
    return QRect(QPoint(x, y), size);
}

}  // namespace quorlex
