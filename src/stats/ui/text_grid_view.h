// A grid of texts in the manner of the program's string grids: the heading row and the first
// columns stay in view while the rest scrolls, rows are 18 pixels high, columns at least 80
// pixels and as wide as their texts, and nothing can be edited. The texts come ready-made
// from the core (TextGrid), so that the command line prints exactly what the grid shows.
#pragma once

#include <QTableView>
#include <string>
#include <vector>

namespace quorlex {

class TextGridModel;

class TextGridView : public QTableView {
    Q_OBJECT

public:
    TextGridView(int fixedColumns, QWidget* parent = nullptr);

    // Row 0 of the cells is the heading row.
    void SetCells(const std::vector<std::vector<std::string>>& cells);

    // A cell as shown, row 0 the heading row; empty outside the grid.
    QString Cell(int row, int column) const;
    // Rows with the heading row.
    int RowCount() const;
    // The width of every column and the height of every row, with the frame.
    QSize FullSize() const;

signals:
    // A cell was double-clicked, in the fixed columns or in the others.
    void cellDoubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void FitColumns();
    int FixedWidth() const;
    void PlaceFixedColumns();

    TextGridModel* model_;
    QTableView* fixed_;  // the fixed columns, laid over the left of this view
    int fixedColumns_;
};

}  // namespace quorlex
