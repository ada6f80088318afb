// "Текущие показания": the meter's clock and, per system, its running totals, temperatures,
// pressures, flow rates and time counters, decoded from a copy of a timer region. This window
// shows one copy; reading the meter again on a cycle belongs to a later version.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/model.h"

class QTableWidget;

namespace quorlex {

class TTekForm : public QWidget {
    Q_OBJECT

public:
    explicit TTekForm(QWidget* parent = nullptr);

    // timer: 2048 bytes, copied; typeNames: the display names of the model's system types.
    void LoadData(const std::uint8_t* timer, Model model,
                  const std::vector<std::string>& typeNames);
    void SetNetworkAddress(int address) { networkAddress_ = address; }
    int networkAddress() const { return networkAddress_; }
    QString Cell(int row, int column) const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::uint8_t> timerCopy_;
    Model model_ = Model::Brena;
    int networkAddress_ = 0;
    QTableWidget* grid_;
};

}  // namespace quorlex
