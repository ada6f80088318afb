// "Текущие показания": the meter's clock and, per system, its running totals, temperatures,
// pressures, flow rates and time counters, decoded from a copy of a timer region. Where the
// copy comes from (a statistics window, a read of the meter) is the caller's business: the
// window shows whatever timer region it is given. A double click writes the copy to the
// service dump "Quorlex.xxx" in the program's folder.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "stats/model.h"

namespace quorlex {

class TextGridView;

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

    // The grid's double click: writes the timer region shown to the dump file, replacing an
    // earlier one; a dump that cannot be written is reported in an error box.
    void TTStringGridDblClick();
    static std::filesystem::path DumpFile();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::uint8_t> timerCopy_;
    Model model_ = Model::Brena;
    int networkAddress_ = 0;
    TextGridView* grid_;
};

}  // namespace quorlex
