/*
 * A QTableView over a list of string rows whose first row becomes the horizontal header. A second
 * QTableView is laid over its left edge to show the first fixedColumns columns. Both views share
 * the model and the selection model, and their vertical scroll bars follow each other. New cells,
 * a resize or a font change refit the column widths and move the overlay back into place.
 * moveCursor and scrollTo keep keyboard moves from leaving the current cell under the overlay.
 */
#include "stats/ui/text_grid_view.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace quorlex {

namespace {

constexpr int kColumnWidth = 80;
constexpr int kRowHeight = 18;

// Both views get the same setup, so their row and header heights match and the overlay's rows line
// up with the rows beneath it.
void SetUpGrid(QTableView* view) {
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setMinimumSectionSize(kRowHeight);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->horizontalHeader()->setMinimumSectionSize(kColumnWidth);
    view->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    view->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setWordWrap(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

}  // namespace

// The cells below the heading row; the heading row is the horizontal header.
class TextGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is reset rather than updated row by row, because the column count can change with
    // each call. Rows may differ in length; a missing cell reads as empty through
    // QStringList::value.
    void SetCells(const std::vector<std::vector<std::string>>& cells) {
        beginResetModel();
        rows_.clear();
        rows_.reserve(cells.size());
        for (const auto& row : cells) {
            QStringList texts;
            texts.reserve(qsizetype(row.size()));
            for (const std::string& cell : row) texts << QString::fromStdString(cell);
            rows_.push_back(texts);
        }
        endResetModel();
    }

    QString Cell(int row, int column) const {
        if (row < 0 || row >= int(rows_.size())) return {};
        return rows_[std::size_t(row)].value(column);
    }
    int Rows() const { return int(rows_.size()); }

    // The heading row is not a data row, so n input rows give n - 1, and no rows give 0 rather
    // than -1.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || rows_.empty() ? 0 : int(rows_.size()) - 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // The column count comes from the heading row alone, so cells past its length in other
        // rows are never shown.
        return parent.isValid() || rows_.empty() ? 0 : int(rows_.front().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Model row r is input row r + 1, which skips the heading row.
        return Cell(index.row() + 1, index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return Cell(0, section);
    }

private:
    std::vector<QStringList> rows_;
};

TextGridView::TextGridView(int fixedColumns, QWidget* parent)
    : QTableView(parent),
      model_(new TextGridModel(this)),
      fixed_(new QTableView(this)),
      fixedColumns_(fixedColumns) {
    SetUpGrid(this);
    setModel(model_);

    // The fixed columns are a second view of the same cells over the left edge, which scrolls
    // up and down with this one but never sideways.
    SetUpGrid(fixed_);
    fixed_->setObjectName(QStringLiteral("FixedColumns"));
    fixed_->setModel(model_);
    // Sharing the selection model makes a cell selected in one view selected in the other as well.
    fixed_->setSelectionModel(selectionModel());
    // NoFocus leaves keyboard handling to the main view, whose moveCursor and scrollTo account for
    // the overlay.
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->setFrameShape(QFrame::NoFrame);
    QPalette fixedColours = fixed_->palette();
    // Painting the Base role in the Button colour sets the fixed cells apart from the scrolling
    // ones.
    fixedColours.setColor(QPalette::Base, fixedColours.color(QPalette::Button));
    fixed_->setPalette(fixedColours);
    // Stacking the main viewport under the overlay makes the fixed cells draw on top.
    viewport()->stackUnder(fixed_);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) {
                // Only the fixed columns are copied; the overlay's other columns are hidden and
                // need no width.
                if (column < fixedColumns_) fixed_->setColumnWidth(column, width);
                PlaceFixedColumns();
            });
    // The scroll bars are linked both ways. QAbstractSlider emits valueChanged only when the value
    // actually changes, so the pair does not loop.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(this, &QAbstractItemView::doubleClicked, this, &TextGridView::cellDoubleClicked);
    connect(fixed_, &QAbstractItemView::doubleClicked, this, &TextGridView::cellDoubleClicked);
}

void TextGridView::SetCells(const std::vector<std::vector<std::string>>& cells) {
    model_->SetCells(cells);
    // This runs on every SetCells because the column count can change. With 2 fixed columns out of
    // 5, the overlay hides columns 2 to 4.
    for (int column = 0; column < model_->columnCount(); ++column)
        fixed_->setColumnHidden(column, column >= fixedColumns_);
    FitColumns();
}

void TextGridView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // A window filled before it is placed in the main window takes the main window's font
    // then: the texts are measured again in it.
    if (event->type() == QEvent::FontChange) FitColumns();
}

void TextGridView::FitColumns() {
    // Every text in full: a column is as wide as its widest cell, heading included.
    horizontalHeader()->setResizeContentsPrecision(-1);
    resizeColumnsToContents();
    for (int column = 0; column < fixedColumns_ && column < model_->columnCount(); ++column)
        fixed_->setColumnWidth(column, columnWidth(column));
    PlaceFixedColumns();
}

QString TextGridView::Cell(int row, int column) const { return model_->Cell(row, column); }

int TextGridView::RowCount() const { return model_->Rows(); }

QSize TextGridView::FullSize() const {
    // Room for a vertical scroll bar is always included, so the size still fits if one appears.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < model_->columnCount(); ++column) width += columnWidth(column);
    // Only data rows count here, since the header is measured separately. For example, 21 input
    // rows add 20 × 18 = 360 pixels under the 20-pixel header, plus the frames and a horizontal
    // scroll bar.
    const int height = 2 * frameWidth() + horizontalHeader()->height() +
                       kRowHeight * model_->rowCount() + horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

// Sums the fixed columns' widths, stopping early when the grid has fewer columns than
// fixedColumns_.
int TextGridView::FixedWidth() const {
    int width = 0;
    for (int column = 0; column < fixedColumns_ && column < model_->columnCount(); ++column)
        width += columnWidth(column);
    return width;
}

void TextGridView::PlaceFixedColumns() {
    // The overlay is placed inside the frame at the top left, as tall as the header plus the
    // viewport, so the horizontal scroll bar stays uncovered.
    fixed_->setGeometry(frameWidth(), frameWidth(), FixedWidth(),
                        viewport()->height() + horizontalHeader()->height());
}

void TextGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFixedColumns();
}

// Moving left past the fixed columns scrolls the cell out from under them.
QModelIndex TextGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Suppose the new cell's left edge is at 50 and the fixed width is 160. The scroll value then
    // drops by 110, which brings the cell's left edge to the overlay's right edge.
    if (action == MoveLeft && current.column() >= fixedColumns_ &&
        visualRect(current).left() < FixedWidth()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(current).left() - FixedWidth());
    }
    return current;
}

void TextGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A cell of the fixed columns is always in view sideways; scroll only up and down.
    if (index.column() >= fixedColumns_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The base scroll is aimed at the first scrolling column of the same row, so only the row is
    // brought into view. When every column is fixed, the index itself is used.
    QTableView::scrollTo(
        model_->index(index.row(),
                      fixedColumns_ < model_->columnCount() ? fixedColumns_ : index.column()),
        hint);
}

}  // namespace quorlex
