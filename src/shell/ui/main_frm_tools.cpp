// The line tools of the main window: the adapter Karbo, the GSM signal level, the port list
// and the port test.
#include "shell/ui/log_child_form.h"
#include "shell/ui/main_frm.h"
#include "stats/ui/stat_child_frm.h"
#include "tools/ui/karbo_form.h"
#include "tools/ui/port_forms.h"
#include "tools/ui/signal_form.h"

namespace quorlex {

KarboDelivery TMainFrm::AdapterDelivery() {
    KarboDelivery delivery;
    delivery.addLogLine = [this](const std::string& line) { AddLogLine(line); };
    // Each file read from the adapter opens a statistics window captioned with its list line.
    delivery.openStatistics = [this](const KarboFile& file) {
        if (closing_) return;
        NewStatWindow(QString::fromStdString(file.caption))->Fill(file.image);
    };
    return delivery;
}

void TMainFrm::ToolButtonKarboClick() {
    karbo_->Reset();
    karbo_->exec();
}

// The signal window is an ordinary window: it can stay open beside the others while the
// installer moves the antenna.
void TMainFrm::NGSMClick() {
    if (!signal_->isVisible())
        signal_->move(geometry().center() - signal_->rect().center());
    signal_->show();
    signal_->raise();
    signal_->activateWindow();
}

void TMainFrm::NTestComClick() { testFrm_->exec(); }

void TMainFrm::NViewComClick() { comTest_->exec(); }

}  // namespace quorlex
