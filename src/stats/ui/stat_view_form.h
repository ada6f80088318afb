// "Статистические данные": the raw records of a statistics image in a table, slot by slot,
// for one archive area and one field index chosen on the tool bar. The window works on its
// own copy of the image and does not follow later changes of the statistics window.
#pragma once

#include <QWidget>
#include <array>

#include "stats/stat_image.h"

class QAction;
class QToolBar;

namespace quorlex {

class TextGridView;

class TStatViewForm : public QWidget {
    Q_OBJECT

public:
    explicit TStatViewForm(QWidget* parent = nullptr);

    // Takes a copy of the statistics window's image (its model with it) and shows the
    // hourly area of index 1, or the area and index already chosen.
    void LoadData(const StatImage& image);

    // The tool bar's handlers: an area button (tag 1 hourly, 2 daily, 3 monthly) and an
    // index button (tag 1 to 6).
    void ToolButtonHClick(int tag);
    void ToolButton2Click(int tag);

    // A cell as shown, row 0 the heading row.
    QString Cell(int row, int column) const;
    int RowCount() const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowData();

    StatImage image_;
    Area area_ = Area::Hourly;
    int index_ = 1;
    QToolBar* toolBar_;
    std::array<QAction*, 3> areaButtons_{};
    std::array<QAction*, 6> indexButtons_{};
    TextGridView* grid_;
};

}  // namespace quorlex
