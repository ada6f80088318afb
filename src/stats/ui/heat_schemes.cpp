#include "stats/ui/heat_schemes.h"

#include <QPainter>
#include <QPolygon>
#include <array>
#include <string_view>
#include <vector>

namespace quorlex {

namespace {

// The 16 colours of the pictures.
enum Colour {
    kBlack,
    kMaroon,
    kOlive,
    kPurple,
    kGray,
    kSilver,
    kRed,
    kYellow,
    kBlue,
    kMagenta,
    kCyan,
    kWhite,
    kNavy,
    kGreen,
    kTeal,
    kDarkCyan
};
constexpr std::array<QRgb, 16> kPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(128, 128, 0), qRgb(128, 0, 128),
    qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
    qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128), qRgb(0, 160, 160)};

QColor C(Colour colour) { return QColor::fromRgb(kPalette[colour]); }

// Pipes and where they run.
constexpr int kSupplyY = 20;
constexpr int kReturnY = 58;
constexpr int kLineY = 40;    // a single pipe
constexpr int kMakeUpY = 68;  // cold water joining a loop
constexpr int kPipeWidth = 3;
constexpr int kConsumerX = 86;  // where a loop turns down into its consumer

// Letters and digits of the labels, 3 × 5 pixels, rows from the top, bit 2 the left column.
struct Glyph {
    char c;
    std::array<std::uint8_t, 5> rows;
};
constexpr Glyph kGlyphs[] = {
    {'G', {7, 4, 5, 5, 7}}, {'T', {7, 2, 2, 2, 2}}, {'P', {6, 5, 6, 4, 4}}, {'V', {5, 5, 5, 5, 2}},
    {'M', {5, 7, 5, 5, 5}}, {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}},
};

void Text(QPainter& p, int x, int y, std::string_view text) {
    for (const char c : text) {
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.c != c) continue;
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if (glyph.rows[std::size_t(row)] & (4 >> column))
                        p.fillRect(x + column, y + row, 1, 1, C(kBlack));
        }
        x += 4;
    }
}

void Pipe(QPainter& p, Colour colour, const std::vector<QPoint>& points) {
    p.setPen(QPen(C(colour), kPipeWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), int(points.size()));
}

// The direction of flow along a horizontal pipe: a small head pointing right or left.
void Arrow(QPainter& p, Colour colour, int x, int y, bool right) {
    const int d = right ? 1 : -1;
    p.setPen(Qt::NoPen);
    p.setBrush(C(colour));
    p.drawPolygon(
        QPolygon({QPoint(x + 4 * d, y), QPoint(x - 2 * d, y - 5), QPoint(x - 2 * d, y + 5)}));
}

// A heating radiator between the supply and the return of a loop.
void Radiator(QPainter& p) {
    const QRect body(76, 28, 20, 22);
    p.setPen(QPen(C(kBlack), 1));
    p.setBrush(C(kSilver));
    p.drawRect(body);
    for (int x = body.left() + 4; x < body.right(); x += 4)
        p.drawLine(x, body.top() + 2, x, body.bottom() - 2);
}

// A draw-off tap at the end of a short branch going down from (x, y).
void Tap(QPainter& p, Colour colour, int x, int y) {
    Pipe(p, colour, {QPoint(x, y), QPoint(x, y + 8), QPoint(x + 6, y + 8)});
    p.fillRect(x + 5, y + 5, 3, 3, C(kGray));
    p.fillRect(x + 8, y + 11, 1, 2, C(kBlue));
    p.fillRect(x + 8, y + 14, 1, 2, C(kBlue));
}

// The heat source: a boiler with its flame.
void Source(QPainter& p) {
    p.setPen(QPen(C(kBlack), 1));
    p.setBrush(C(kSilver));
    p.drawRect(QRect(2, 12, 20, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(C(kRed));
    p.drawPolygon(QPolygon({QPoint(6, 50), QPoint(12, 32), QPoint(18, 50)}));
    p.setBrush(C(kYellow));
    p.drawPolygon(QPolygon({QPoint(9, 50), QPoint(12, 40), QPoint(15, 50)}));
}

// A heat exchanger that closes a loop on the left.
void Exchanger(QPainter& p) {
    p.setPen(QPen(C(kBlack), 1));
    p.setBrush(C(kSilver));
    p.drawRect(QRect(4, 14, 12, 50));
    p.setPen(QPen(C(kMaroon), 1));
    for (int y = 18; y < 60; y += 6) p.drawLine(6, y, 14, y + 3);
}

enum class Layout {
    Blank,
    Heating,          // supply and return of a heating loop with its radiator
    ReservedHeating,  // the same in grey, without instruments
    OpenHeating,      // a heating loop that also gives hot water from a tap
    HotWaterLoop,     // hot water with circulation back to the source
    HotWaterDeadEnd,  // hot water to the taps, no way back
    Line,             // one pipe through the meter
    HeatingMakeUp,    // a heating loop behind an exchanger, filled up with cold water
    SourceMakeUp,     // a heat source whose return is filled up with cold water
    Source,           // a heat source with its supply, return and make-up
};

void DrawLayout(QPainter& p, Layout layout) {
    const std::vector<QPoint> supply = {QPoint(0, kSupplyY), QPoint(kConsumerX, kSupplyY),
                                        QPoint(kConsumerX, 28)};
    const std::vector<QPoint> back = {QPoint(kConsumerX, 50), QPoint(kConsumerX, kReturnY),
                                      QPoint(0, kReturnY)};
    switch (layout) {
        case Layout::Blank:
            return;
        case Layout::Heating:
        case Layout::OpenHeating:
            Pipe(p, kRed, supply);
            Pipe(p, kBlue, back);
            Arrow(p, kRed, 8, kSupplyY, true);
            Arrow(p, kBlue, 8, kReturnY, false);
            Radiator(p);
            if (layout == Layout::OpenHeating) Tap(p, kRed, 66, kSupplyY);
            return;
        case Layout::ReservedHeating:
            Pipe(p, kGray, supply);
            Pipe(p, kGray, back);
            Radiator(p);
            return;
        case Layout::HotWaterLoop:
            Pipe(p, kMagenta,
                 {QPoint(0, kSupplyY), QPoint(kConsumerX, kSupplyY), QPoint(kConsumerX, kReturnY),
                  QPoint(0, kReturnY)});
            Arrow(p, kMagenta, 8, kSupplyY, true);
            Arrow(p, kMagenta, 8, kReturnY, false);
            Tap(p, kMagenta, kConsumerX, 28);
            Tap(p, kMagenta, kConsumerX, 42);
            return;
        case Layout::HotWaterDeadEnd:
            Pipe(p, kMagenta, {QPoint(0, kLineY), QPoint(kConsumerX, kLineY)});
            Arrow(p, kMagenta, 8, kLineY, true);
            Tap(p, kMagenta, kConsumerX, kLineY);
            return;
        case Layout::Line:
            Pipe(p, kNavy, {QPoint(0, kLineY), QPoint(kSchemeWidth, kLineY)});
            Arrow(p, kNavy, 8, kLineY, true);
            Arrow(p, kNavy, 92, kLineY, true);
            return;
        case Layout::HeatingMakeUp:
            Pipe(p, kRed,
                 {QPoint(16, kSupplyY), QPoint(kConsumerX, kSupplyY), QPoint(kConsumerX, 28)});
            Pipe(p, kBlue,
                 {QPoint(kConsumerX, 50), QPoint(kConsumerX, kReturnY), QPoint(16, kReturnY)});
            Pipe(p, kDarkCyan, {QPoint(0, kMakeUpY), QPoint(50, kMakeUpY), QPoint(50, kReturnY)});
            Arrow(p, kRed, 24, kSupplyY, true);
            Arrow(p, kDarkCyan, 40, kMakeUpY, true);
            Exchanger(p);
            Radiator(p);
            return;
        case Layout::SourceMakeUp:
        case Layout::Source:
            Pipe(p, kRed, {QPoint(22, kSupplyY), QPoint(kSchemeWidth, kSupplyY)});
            Pipe(p, kBlue, {QPoint(kSchemeWidth, kReturnY), QPoint(22, kReturnY)});
            Pipe(p, kDarkCyan,
                 {QPoint(kSchemeWidth, kMakeUpY), QPoint(34, kMakeUpY), QPoint(34, kReturnY)});
            Arrow(p, kRed, 92, kSupplyY, true);
            Arrow(p, kBlue, 92, kReturnY, false);
            Source(p);
            return;
    }
}

enum class Kind { Flow, Temperature, Pressure };

struct Instrument {
    Kind kind;
    int x, y;    // the point of the pipe it measures
    bool below;  // a sensor standing below the pipe instead of above it
    const char* label;
};

void DrawInstrument(QPainter& p, const Instrument& m) {
    const std::string_view label = m.label;
    const int d = m.below ? 1 : -1;
    switch (m.kind) {
        case Kind::Flow: {
            // A meter body in the pipe with its name inside.
            const int width = 4 * int(label.size()) + 5;
            const QRect body(m.x - width / 2, m.y - 5, width, 11);
            p.setPen(QPen(C(kBlack), 1));
            p.setBrush(C(kYellow));
            p.drawRect(body);
            Text(p, body.left() + 3, m.y - 2, label);
            return;
        }
        case Kind::Temperature: {
            // A pocket into the pipe with its bulb.
            p.setPen(QPen(C(kBlack), 1));
            p.drawLine(m.x, m.y + 2 * d, m.x, m.y + 9 * d);
            p.setPen(Qt::NoPen);
            p.setBrush(C(kMaroon));
            p.drawEllipse(QPoint(m.x, m.y + 10 * d), 2, 2);
            Text(p, m.x + 4, m.y + 10 * d - 2, label);
            return;
        }
        case Kind::Pressure: {
            // A gauge on a short stem.
            p.setPen(QPen(C(kBlack), 1));
            p.drawLine(m.x, m.y + 2 * d, m.x, m.y + 6 * d);
            p.setBrush(C(kWhite));
            const QPoint centre(m.x, m.y + 10 * d);
            p.drawEllipse(centre, 4, 4);
            p.setPen(QPen(C(kRed), 1));
            p.drawLine(centre, centre + QPoint(2, -2));
            Text(p, m.x + 6, centre.y() - 2, label);
            return;
        }
    }
}

struct Scheme {
    int number;
    Layout layout;
    std::vector<Instrument> instruments;
};

// Instruments on the supply and on the return of a loop.
Instrument Flow(int x, int y, const char* label) { return {Kind::Flow, x, y, false, label}; }
Instrument TOn(int x, int y, bool below, const char* label) {
    return {Kind::Temperature, x, y, below, label};
}
Instrument POn(int x, int y, bool below, const char* label) {
    return {Kind::Pressure, x, y, below, label};
}

const std::vector<Scheme>& Schemes() {
    static const std::vector<Scheme> schemes = {
        // "Подача": the flow on the supply, temperatures and pressures on both pipes.
        {0,
         Layout::Heating,
         {Flow(28, kSupplyY, "G1"), TOn(46, kSupplyY, false, "T1"), POn(62, kSupplyY, false, "P1"),
          TOn(46, kReturnY, true, "T2"), POn(62, kReturnY, true, "P2")}},
        // "Обратка": the flow on the return.
        {1,
         Layout::Heating,
         {Flow(28, kReturnY, "G1"), TOn(46, kSupplyY, false, "T1"), POn(62, kSupplyY, false, "P1"),
          TOn(46, kReturnY, true, "T2"), POn(62, kReturnY, true, "P2")}},
        // "Р-Подача": flows on both pipes.
        {2,
         Layout::Heating,
         {Flow(28, kSupplyY, "G1"), Flow(28, kReturnY, "G2"), TOn(46, kSupplyY, false, "T1"),
          POn(62, kSupplyY, false, "P1"), TOn(46, kReturnY, true, "T2"),
          POn(62, kReturnY, true, "P2")}},
        {3, Layout::ReservedHeating, {}},
        // "Открытая система": both flows, the difference leaves through the tap.
        {4,
         Layout::OpenHeating,
         {Flow(24, kSupplyY, "G1"), Flow(24, kReturnY, "G2"), TOn(38, kSupplyY, false, "T1"),
          POn(54, kSupplyY, false, "P1"), TOn(38, kReturnY, true, "T2"),
          POn(54, kReturnY, true, "P2")}},
        // "Расходомер".
        {5, Layout::Line, {Flow(46, kLineY, "G1")}},
        // "Магистраль": the flow of a pipeline with its temperature and pressure.
        {6,
         Layout::Line,
         {Flow(30, kLineY, "G1"), TOn(52, kLineY, false, "T1"), POn(68, kLineY, false, "P1")}},
        // "ГВС с циркуляцией": hot water out and its circulation back.
        {7,
         Layout::HotWaterLoop,
         {Flow(28, kSupplyY, "G1"), Flow(28, kReturnY, "G2"), TOn(46, kSupplyY, false, "T1"),
          POn(62, kSupplyY, false, "P1"), TOn(46, kReturnY, true, "T2"),
          POn(62, kReturnY, true, "P2")}},
        // "Тупиковая ГВС".
        {8,
         Layout::HotWaterDeadEnd,
         {Flow(28, kLineY, "G1"), TOn(46, kLineY, false, "T1"), POn(62, kLineY, false, "P1")}},
        // Vesko-Orla "Расходомер V": volume only.
        {9, Layout::Line, {Flow(46, kLineY, "V1")}},
        // "Подпитка НСО": the make-up water of a loop behind an exchanger.
        {10,
         Layout::HeatingMakeUp,
         {Flow(24, kMakeUpY, "G1"), TOn(46, kSupplyY, false, "T1"), POn(62, kSupplyY, false, "P1"),
          TOn(60, kReturnY, false, "T2"), POn(36, kReturnY, false, "P2")}},
        // "Подпитка источника": the make-up water of a source.
        {11,
         Layout::SourceMakeUp,
         {Flow(64, kMakeUpY, "G1"), TOn(46, kSupplyY, false, "T1"), POn(62, kSupplyY, false, "P1"),
          TOn(70, kReturnY, false, "T2"), POn(50, kReturnY, false, "P2")}},
        // "Источник": supply, return and make-up of a source.
        {12,
         Layout::Source,
         {Flow(36, kSupplyY, "G1"), Flow(50, kReturnY, "G2"), Flow(64, kMakeUpY, "G3"),
          TOn(52, kSupplyY, false, "T1"), POn(70, kSupplyY, false, "P1"),
          TOn(64, kReturnY, false, "T2"), POn(84, kReturnY, false, "P2")}},
        // Vesko-Orla "Расходомер M": mass, with the temperature that gives the density.
        {13, Layout::Line, {Flow(36, kLineY, "M1"), TOn(58, kLineY, false, "T1")}},
        // "Температура": a temperature alone.
        {19, Layout::Line, {TOn(46, kLineY, false, "T1")}},
    };
    return schemes;
}

}  // namespace

QImage HeatScheme(int number) {
    QImage image(kSchemeWidth, kSchemeHeight, QImage::Format_RGB32);
    image.fill(kPalette[kWhite]);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const Scheme& scheme : Schemes()) {
            if (scheme.number != number) continue;
            DrawLayout(p, scheme.layout);
            for (const Instrument& instrument : scheme.instruments) DrawInstrument(p, instrument);
        }
    }
    QList<QRgb> colours(kPalette.begin(), kPalette.end());
    return image.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

}  // namespace quorlex
