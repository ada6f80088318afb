/*
 * Shows a meter's technical information on two tabs: a grid with one fixed column, and a page of
 * system labels with scheme pictures. SchemePage builds all the scheme widgets up front, hidden.
 * LoadData decodes the timer region once, fills the grid and the title, and shows only the systems
 * whose picture number is set, drawing each through HeatScheme. Picture reports the stored number
 * for a system counted from 1.
 */
#include "stats/ui/ti_form.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/ui/widget_kit.h"
#include "stats/tech_info.h"
#include "stats/ui/heat_schemes.h"
#include "stats/ui/text_grid_view.h"

namespace quorlex {

namespace {

constexpr int kSchemeColumns = 3;

}  // namespace

TTIForm::TTIForm(QWidget* parent)
    : QWidget(parent),
      pages_(Named(new QTabWidget(this), QStringLiteral("PageControl1"))),
      grid_(Named(new TextGridView(1, this), QStringLiteral("TIStringGrid"))) {
    setObjectName(QStringLiteral("TIForm"));
    setWindowTitle(QStringLiteral("Техническая информация"));

    auto* info = Named(new QWidget(pages_), QStringLiteral("TabSheet1"));
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(grid_);
    pages_->addTab(info, QStringLiteral("Информация"));
    pages_->addTab(SchemePage(), QStringLiteral("Теплотехнические схемы"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pages_);
}

QWidget* TTIForm::SchemePage() {
    auto* page = Named(new QWidget(pages_), QStringLiteral("TabSheet2"));
    auto* layout = new QGridLayout(page);
    for (int s = 1; s <= kMaxSystems; ++s) {
        auto* label = Named(new QLabel(QStringLiteral("Система %1").arg(s), page),
                            QStringLiteral("L%1").arg(s));
        auto* image = Named(new QLabel(page), QStringLiteral("Img%1").arg(s));
        image->setFixedSize(kSchemeWidth, kSchemeHeight);
        label->hide();
        image->hide();
        // Each system takes two layout rows, the label above the image, with three systems per
        // band. For example, system 4 lands at rows 2 and 3, column 0.
        const int row = 2 * ((s - 1) / kSchemeColumns), column = (s - 1) % kSchemeColumns;
        layout->addWidget(label, row, column, Qt::AlignLeft | Qt::AlignBottom);
        layout->addWidget(image, row + 1, column, Qt::AlignLeft | Qt::AlignTop);
        labels_[std::size_t(s - 1)] = label;
        images_[std::size_t(s - 1)] = image;
    }
    // Stretching row 4 and the column after the last scheme column gives them the spare room,
    // which keeps the schemes at the top left.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(kSchemeColumns, 1);
    return page;
}

void TTIForm::LoadData(const std::uint8_t* timer, Model model,
                       const std::vector<std::string>& typeNames) {
    const TechInfo info = DecodeTechInfo(timer, model, typeNames);
    setWindowTitle(QString::fromStdString(info.grid.caption));
    grid_->SetCells(info.grid.cells);
    pictures_ = info.pictures;
    // pictures_, labels_ and images_ all have kMaxSystems entries, so one index serves all three.
    for (std::size_t s = 0; s < pictures_.size(); ++s) {
        const bool shown = pictures_[s].has_value();
        labels_[s]->setVisible(shown);
        images_[s]->setVisible(shown);
        // A system without a picture gets an empty pixmap, so no earlier scheme lingers after a
        // reload.
        images_[s]->setPixmap(shown ? QPixmap::fromImage(HeatScheme(*pictures_[s])) : QPixmap());
    }
}

QString TTIForm::Cell(int row, int column) const { return grid_->Cell(row, column); }

std::optional<int> TTIForm::Picture(int system) const {
    // A number outside 1 to kMaxSystems gives no picture instead of indexing past the array.
    if (system < 1 || system > kMaxSystems) return std::nullopt;
    return pictures_[std::size_t(system - 1)];
}

QSize TTIForm::sizeHint() const {
    // The form's own 586 × 289, wider when the names of the types widen the grid.
    return {std::max(586, grid_->FullSize().width() + 12), 289};
}

void TTIForm::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace quorlex
