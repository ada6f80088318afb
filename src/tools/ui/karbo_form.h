// "Чтение данных из Karbo": the files of the data-transfer adapter Karbo listed, their
// details shown, the chosen ones read into statistics files and opened. The transfers run
// off the window thread; the window stays responsive and "Остановить" ends a transfer.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "shell/app_settings.h"
#include "tools/karbo_transfer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace quorlex {

class WorkerThread;

// Where the window's results go: the message log and a new statistics window.
struct KarboDelivery {
    std::function<void(const std::string& line)> addLogLine;
    std::function<void(const KarboFile& file)> openStatistics;
};

class TFormKarbo01 : public QDialog, private KarboObserver {
    Q_OBJECT

public:
    TFormKarbo01(const AppSettings& settings, std::filesystem::path dataFolder,
                 KarboDelivery delivery, QWidget* parent = nullptr);
    ~TFormKarbo01() override;

    // Before each showing: an empty list and details, the list to be read again.
    void Reset();
    // "Обновить список": the directory and the headers, then the list.
    void BRefreshClick();
    // The details of the first selected line.
    void ListBoxFilesClick();
    // "Считать выбранные файлы": reads the list first when it is not read yet.
    void BReadClick();
    void BStopClick();

    // From the start of a transfer until the window has taken its end.
    bool Transferring() const { return transferring_; }
    // The file number of each list line, from the top.
    const std::vector<int>& listMap() const { return listMap_; }

public slots:
    // Escape, the close box and "Закрыть окно": a running transfer is stopped first.
    void reject() override;

private:
    // What the transfer reports, in the window thread.
    void SetStatusText(const std::string& text) override;
    void ShowProgress(int position, int max) override;
    void HideProgress() override;
    void ShowMessage(const std::string& text) override;
    void AddLogLine(const std::string& text) override;
    void FileRead(const KarboFile& file) override;

    void StartTransfer(std::function<void(KarboTransfer&)> transfer);
    void CatalogRead(std::optional<KarboCatalog> catalog);
    void ShowList();
    void ClearDetails();
    void SetTransferring(bool transferring);

    const AppSettings& settings_;
    const std::filesystem::path dataFolder_;
    KarboDelivery delivery_;
    std::optional<KarboCatalog> catalog_;
    std::vector<int> listMap_;
    WorkerThread* worker_;
    bool transferring_ = false;

    QListWidget* list_;
    QPushButton* refresh_;
    QPushButton* read_;
    QPushButton* stop_;
    QComboBox* port_;
    QLineEdit* device_;
    QLineEdit* date_;
    QLineEdit* hourly_;
    QLineEdit* daily_;
    QLineEdit* size_;
    QLabel* status_;
    QProgressBar* progress_;
};

}  // namespace quorlex
