/*
 * Draws each tool-bar picture with QPainter in coordinates of a 32-unit grid and packs it into a
 * QIcon at four pixel sizes. MakeToolIcon scales the painter for each size before calling Draw,
 * which picks one drawing routine by kind. The routines share the palette, the Pen helper and
 * three building blocks (meter, arrow, badge), and each sets its own pen and brush before drawing
 * because they all work on one painter.
 */
#include "shell/ui/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace quorlex {

namespace {

// Every picture is drawn on a 32 × 32 grid and scaled to the size asked for.
constexpr int kGrid = 32;

const QColor kInk(40, 48, 64);
const QColor kMeterBody(70, 110, 170);
const QColor kPaper(250, 250, 245);
const QColor kGreen(40, 140, 70);
const QColor kRed(200, 40, 40);
const QColor kYellow(240, 190, 60);

// Round caps and joins give line ends and corners no sharp points.
void Pen(QPainter& p, const QColor& color, qreal width = 2.0) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The heat meter: a blue case with a display; the common part of the reading pictures.
void DrawMeter(QPainter& p, const QRectF& box) {
    Pen(p, kInk, 1.5);
    p.setBrush(kMeterBody);
    p.drawRoundedRect(box, 3, 3);
    p.setBrush(QColor(200, 230, 200));
    // Inset 3 units on the left, top and right, 38% of the case's height: for the case (3,3) 18×20
    // the display is (6,6) 12×7.6.
    const QRectF display(box.left() + 3, box.top() + 3, box.width() - 6, box.height() * 0.38);
    p.drawRect(display);
}

// An arrow from the meter to the computer.
void DrawArrowDown(QPainter& p, const QPointF& top, qreal length, const QColor& color) {
    // Shaft from top down by length, then two 5-unit strokes back up at 45°: top (25,6) with
    // length 16 gives the tip (25,22) and heads to (20,17) and (30,17).
    Pen(p, color, 3.0);
    const QPointF tip(top.x(), top.y() + length);
    p.drawLine(top, tip);
    p.drawLine(tip, QPointF(tip.x() - 5, tip.y() - 5));
    p.drawLine(tip, QPointF(tip.x() + 5, tip.y() - 5));
}

void DrawBadge(QPainter& p, const QRectF& box, const QString& text, const QColor& fill) {
    Pen(p, kInk, 1.2);
    p.setBrush(fill);
    p.drawRoundedRect(box, 2, 2);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Text is 80% of the badge's height, truncated: an 11-unit badge gets an 8-unit font, then
    // scaled with the painter; the white pen is set after the frame so only the text is white.
    font.setPixelSize(int(box.height() * 0.8));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, text);
}

void DrawOpen(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(kYellow.darker(115));
    p.drawRect(QRectF(3, 9, 22, 18));
    p.setBrush(kYellow);
    QPainterPath front;
    front.moveTo(3, 27);
    front.lineTo(9, 14);
    front.lineTo(30, 14);
    front.lineTo(25, 27);
    front.closeSubpath();
    p.drawPath(front);
    p.setBrush(kYellow.darker(115));
    p.drawRect(QRectF(3, 6, 9, 3));
}

void DrawSave(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(kMeterBody);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(210, 210, 210));
    p.drawRect(QRectF(8, 18, 16, 10));
    p.setBrush(kInk);
    p.drawRect(QRectF(18, 6, 3, 5));
}

void DrawConnection(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(QColor(220, 220, 220));
    p.drawRoundedRect(QRectF(3, 5, 12, 9), 2, 2);
    p.drawRoundedRect(QRectF(17, 18, 12, 9), 2, 2);
    Pen(p, kMeterBody, 2.5);
    QPainterPath cable;
    cable.moveTo(9, 14);
    cable.cubicTo(9, 24, 23, 8, 23, 18);
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    Pen(p, kInk, 1.5);
    p.drawLine(QPointF(6, 5), QPointF(6, 2));
    p.drawLine(QPointF(12, 5), QPointF(12, 2));
}

void DrawBase(QPainter& p) {
    Pen(p, kInk, 1.5);
    // Layers are drawn from the bottom (y 20) to the top (y 6) so each upper disc covers the one
    // below; the body rectangle sits between the lower and upper ellipses, and the bottom layer is
    // lightened most (116 against 100 at the top).
    for (int layer = 2; layer >= 0; --layer) {
        const qreal y = 6 + layer * 7;
        p.setBrush(QColor(120, 160, 210).lighter(100 + layer * 8));
        p.drawRect(QRectF(6, y + 3, 20, 7));
        p.drawEllipse(QRectF(6, y + 6, 20, 7));
        p.drawEllipse(QRectF(6, y, 20, 7));
    }
}

void DrawKarbo(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(QColor(90, 90, 100));
    p.drawRoundedRect(QRectF(9, 3, 14, 26), 3, 3);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(11, 6, 10, 7));
    p.setBrush(kYellow);
    // A 3 × 2 grid of 3-unit dots, columns 5 units apart and rows 4 apart, starting at (11.5, 16).
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            p.drawEllipse(QRectF(11.5 + column * 5, 16 + row * 4, 3, 3));
}

void DrawRead(QPainter& p, const QString& badge) {
    DrawMeter(p, QRectF(3, 3, 18, 20));
    DrawArrowDown(p, QPointF(25, 6), 16, kGreen);
    // A badge is drawn only for non-empty text, over the lower right corner of the meter.
    if (!badge.isEmpty()) DrawBadge(p, QRectF(12, 19, 18, 11), badge, kRed);
}

void DrawGauge(QPainter& p, bool arrow) {
    Pen(p, kInk, 1.5);
    p.setBrush(kPaper);
    // With the arrow the dial shrinks and moves left so the arrow at x 26 has room.
    const QRectF dial = arrow ? QRectF(2, 4, 20, 20) : QRectF(4, 4, 24, 24);
    p.drawEllipse(dial);
    const QPointF centre = dial.center();
    Pen(p, kRed, 2.0);
    // Needle from the centre towards the upper right: 0.3 of the width across and 0.25 of the
    // height up.
    p.drawLine(centre, QPointF(centre.x() + dial.width() * 0.3, centre.y() - dial.height() * 0.25));
    Pen(p, kInk, 1.2);
    for (int mark = 0; mark < 5; ++mark) {
        p.save();
        p.translate(centre);
        // Five ticks at −120°, −60°, 0°, 60° and 120° from straight up, each from 1 to 4 units
        // inside the rim; save and restore undo the rotation for the next tick.
        p.rotate(-120 + mark * 60);
        p.drawLine(QPointF(0, -dial.height() / 2 + 1), QPointF(0, -dial.height() / 2 + 4));
        p.restore();
    }
    if (arrow) DrawArrowDown(p, QPointF(26, 8), 16, kGreen);
}

void DrawStop(QPainter& p) {
    Pen(p, kRed.darker(140), 1.5);
    p.setBrush(kRed);
    QPolygonF octagon;
    for (int corner = 0; corner < 8; ++corner) {
        // Corners at 22.5° + 45°·k, radius 13 round (16,16), which puts flat edges at the top,
        // bottom and sides.
        const qreal angle = (22.5 + corner * 45) * 3.14159265 / 180.0;
        octagon << QPointF(16 + 13 * std::cos(angle), 16 + 13 * std::sin(angle));
    }
    p.drawPolygon(octagon);
    Pen(p, Qt::white, 3.0);
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void DrawTechInfo(QPainter& p) {
    Pen(p, kMeterBody.darker(130), 1.5);
    p.setBrush(kMeterBody);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::white);
    // No pen, so the dot and the bar are plain white fills on the blue disc.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(14, 7, 4, 4));
    p.drawRoundedRect(QRectF(14, 13, 4, 12), 1, 1);
}

void DrawExcel(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 4, 21, 24));
    Pen(p, kGreen, 1.0);
    // Five horizontal rules 4 units apart and two columns at x 15 and 22 make the sheet's grid
    // under the badge.
    for (int row = 1; row < 6; ++row) p.drawLine(QPointF(8, 4 + row * 4), QPointF(29, 4 + row * 4));
    p.drawLine(QPointF(15, 4), QPointF(15, 28));
    p.drawLine(QPointF(22, 4), QPointF(22, 28));
    DrawBadge(p, QRectF(2, 9, 14, 14), QStringLiteral("X"), kGreen);
}

void DrawClear(QPainter& p) {
    Pen(p, kInk, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 3, 18, 24));
    Pen(p, QColor(150, 150, 150), 1.2);
    for (int row = 0; row < 4; ++row) p.drawLine(QPointF(8, 8 + row * 4), QPointF(20, 8 + row * 4));
    Pen(p, kRed, 3.0);
    p.drawLine(QPointF(17, 17), QPointF(28, 28));
    p.drawLine(QPointF(28, 17), QPointF(17, 28));
}

void DrawProgram(QPainter& p) {
    DrawMeter(p, QRectF(4, 3, 24, 26));
    Pen(p, kRed, 2.0);
    p.drawLine(QPointF(9, 22), QPointF(23, 22));
    p.setBrush(kYellow);
    Pen(p, kInk, 1.0);
    p.drawEllipse(QRectF(13, 19, 6, 6));
}

// Each enumerator has its case; a value outside the enumeration draws nothing and leaves that
// pixmap transparent.
void Draw(QPainter& p, ToolIcon kind) {
    switch (kind) {
        case ToolIcon::Open:
            return DrawOpen(p);
        case ToolIcon::Save:
            return DrawSave(p);
        case ToolIcon::Connection:
            return DrawConnection(p);
        case ToolIcon::Base:
            return DrawBase(p);
        case ToolIcon::Karbo:
            return DrawKarbo(p);
        case ToolIcon::Read:
            return DrawRead(p, QString());
        case ToolIcon::OneDay:
            return DrawRead(p, QStringLiteral("24"));
        case ToolIcon::OneMonth:
            return DrawRead(p, QStringLiteral("31"));
        case ToolIcon::ReadTek:
            return DrawGauge(p, true);
        case ToolIcon::Stop:
            return DrawStop(p);
        case ToolIcon::Tek:
            return DrawGauge(p, false);
        case ToolIcon::TechInfo:
            return DrawTechInfo(p);
        case ToolIcon::Excel:
            return DrawExcel(p);
        case ToolIcon::Clear:
            return DrawClear(p);
        case ToolIcon::Program:
            return DrawProgram(p);
    }
}

}  // namespace

QIcon MakeToolIcon(ToolIcon kind) {
    QIcon icon;
    // One pixmap per size, so the icon has a drawing made for each of these sizes rather than one
    // scaled image.
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined until filled, so it is cleared to transparent
        // first.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scale maps the grid onto the pixmap: at 16 pixels it is 0.5, so grid point 32 lands
        // on pixel 16.
        painter.scale(qreal(size) / kGrid, qreal(size) / kGrid);
        Draw(painter, kind);
        // Painting must end before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace quorlex
