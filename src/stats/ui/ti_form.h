// "Техническая информация": the configuration of the meter of a statistics window on two
// pages, the grid of settings per system and the heat scheme of each system. The window
// shows a snapshot decoded from the timer region when it opens; it is never refreshed.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stats/dev_info.h"
#include "stats/model.h"

class QLabel;
class QTabWidget;

namespace quorlex {

class TextGridView;

class TTIForm : public QWidget {
    Q_OBJECT

public:
    explicit TTIForm(QWidget* parent = nullptr);

    // timer: 2048 bytes; typeNames: the display names of the model's system types.
    void LoadData(const std::uint8_t* timer, Model model,
                  const std::vector<std::string>& typeNames);

    // A cell of the grid as shown, row 0 the heading row.
    QString Cell(int row, int column) const;
    // The scheme picture shown for a system (1 to 6), none when the system is not shown.
    std::optional<int> Picture(int system) const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* SchemePage();

    std::array<std::optional<int>, kMaxSystems> pictures_{};
    QTabWidget* pages_;
    TextGridView* grid_;
    std::array<QLabel*, kMaxSystems> images_{};
    std::array<QLabel*, kMaxSystems> labels_{};
};

}  // namespace quorlex
