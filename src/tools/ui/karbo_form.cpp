/*
 * Shows the Karbo adapter's file list and reads the chosen files, with each transfer run on a
 * WorkerThread. StartTransfer builds the line from the chosen port at kAdapterBaud, and the
 * transfer reports through a KarboRelay that passes each call to the window's own observer methods
 * in the window thread. A catalog read comes back through CatalogRead, which fills the list and
 * listMap_; showing details and reading files then turn selected rows into file numbers through
 * listMap_. transferring_ and the enabled buttons follow the worker: they are set when a transfer
 * starts and cleared when the worker finishes or fails to start. Closing or destroying the window
 * stops the worker and waits for it.
 */
#include "tools/ui/karbo_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "acquisition/ui/worker_thread.h"
#include "shell/ui/desktop.h"
#include "shell/ui/widget_kit.h"
#include "tools/tool_line.h"
#include "tools/tool_timing.h"

namespace quorlex {

namespace {

constexpr int kAdapterPorts = 16;

// Turns CRLF line breaks into plain LF before the text reaches a message box.
QString Text(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* button = Named(new QPushButton(caption, parent), QString::fromLatin1(name));
    button->setToolTip(hint);
    // Keeps Enter in the dialog from pressing whichever button last had focus.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* field = Named(new QLineEdit(parent), QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setMinimumWidth(190);  // "Vesko-Brena №12345678" whole
    return field;
}

// The transfer's reports handed to the window in its thread while the transfer waits.
class KarboRelay : public KarboObserver {
public:
    // Both references must outlive the transfer; the window is both the observer and the context
    // whose thread runs the calls.
    KarboRelay(KarboObserver& window, QObject& context) : window_(window), context_(context) {}
    void SetStatusText(const std::string& text) override {
        // The text is captured by reference, which holds only because the transfer waits until the
        // window has run the call.
        InWindowThread(context_, [&] { window_.SetStatusText(text); });
    }
    // Progress comes with every block and the transfer need not wait for it to be drawn.
    void ShowProgress(int position, int max) override {
        // This call is posted without waiting, so position and max are copied into the lambda;
        // only the window itself is held by reference.
        PostToWindowThread(
            context_, [&window = window_, position, max] { window.ShowProgress(position, max); });
    }
    void HideProgress() override {
        InWindowThread(context_, [&] { window_.HideProgress(); });
    }
    void ShowMessage(const std::string& text) override {
        InWindowThread(context_, [&] { window_.ShowMessage(text); });
    }
    void AddLogLine(const std::string& text) override {
        InWindowThread(context_, [&] { window_.AddLogLine(text); });
    }
    void FileRead(const KarboFile& file) override {
        InWindowThread(context_, [&] { window_.FileRead(file); });
    }

private:
    KarboObserver& window_;
    QObject& context_;
};

}  // namespace

// Each widget is made in the initializer list with the dialog as parent and with its object name.
// The fields are filled in declaration order, so worker_ exists before any connection is made.
TFormKarbo01::TFormKarbo01(const AppSettings& settings, std::filesystem::path dataFolder,
                           KarboDelivery delivery, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      dataFolder_(std::move(dataFolder)),
      delivery_(std::move(delivery)),
      worker_(new WorkerThread(this)),
      list_(Named(new QListWidget(this), QStringLiteral("ListBoxFiles"))),
      refresh_(Button(this, "BRefresh", QStringLiteral("Обновить список"),
                      QStringLiteral("Получить список файлов из адаптера"))),
      read_(Button(this, "BRead", QStringLiteral("Считать выбранные файлы"),
                   QStringLiteral("Считать из адаптера выбранные файлы"))),
      stop_(Button(this, "BStop", QStringLiteral("Остановить"),
                   QStringLiteral("Остановить чтение из адаптера"))),
      port_(Named(new QComboBox(this), QStringLiteral("CBCOM"))),
      device_(Field(this, "EditDev")),
      date_(Field(this, "EditDate")),
      hourly_(Field(this, "EditH")),
      daily_(Field(this, "EditD")),
      size_(Field(this, "EditSize")),
      status_(Named(new QLabel(this), QStringLiteral("LabelProgress"))),
      progress_(Named(new QProgressBar(this), QStringLiteral("Progress"))) {
    setObjectName(QStringLiteral("FormKarbo01"));
    setWindowTitle(QStringLiteral("Чтение данных из Karbo"));

    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumWidth(260);
    connect(list_, &QListWidget::itemSelectionChanged, this, &TFormKarbo01::ListBoxFilesClick);
    connect(refresh_, &QPushButton::clicked, this, &TFormKarbo01::BRefreshClick);
    connect(read_, &QPushButton::clicked, this, &TFormKarbo01::BReadClick);
    connect(stop_, &QPushButton::clicked, this, &TFormKarbo01::BStopClick);
    stop_->setEnabled(false);
    // The buttons come back only when the worker's thread has ended, whether the transfer finished
    // or was stopped.
    connect(worker_, &WorkerThread::finished, this, [this] { SetTransferring(false); });

    // Item i names COM(i + 1); StartTransfer relies on this when it turns the index back into a
    // port number.
    for (int port = 1; port <= kAdapterPorts; ++port)
        port_->addItem(QString::fromStdString(ComName(port)));
    port_->setToolTip(QStringLiteral("Выберите порт, к которому подключен адаптер"));

    auto* files =
        Named(new QGroupBox(QStringLiteral(" Файлы Karbo "), this), QStringLiteral("GroupFiles"));
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(list_);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(refresh_);
    fileButtons->addWidget(read_);
    fileButtons->addWidget(stop_);
    filesLayout->addLayout(fileButtons);

    auto* portGroup = new QGroupBox(QStringLiteral("Порт"), this);
    (new QVBoxLayout(portGroup))->addWidget(port_);

    auto* info = new QGroupBox(QStringLiteral(" Информация "), this);
    info->setToolTip(QStringLiteral("Информация о файле"));
    auto* infoLayout = new QFormLayout(info);
    infoLayout->addRow(QStringLiteral("Прибор"), device_);
    infoLayout->addRow(QStringLiteral("Дата/вр."), date_);
    infoLayout->addRow(QStringLiteral("Часовых"), hourly_);
    infoLayout->addRow(QStringLiteral("Суточных"), daily_);
    infoLayout->addRow(QStringLiteral("Размер"), size_);

    auto* side = new QVBoxLayout;
    side->addWidget(portGroup);
    side->addWidget(info);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(files, 1);
    top->addLayout(side);

    status_->setAlignment(Qt::AlignCenter);
    progress_->setTextVisible(false);
    progress_->hide();
    QPushButton* close = Button(this, "BClose", QStringLiteral("Закрыть окно"), QString());
    connect(close, &QPushButton::clicked, this, &TFormKarbo01::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(bottom);
    // Fixes the dialog at its layout's size hint, so the progress bar showing or hiding resizes
    // the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The worker's lambda uses `this`, so the thread must have ended before the window's members go.
TFormKarbo01::~TFormKarbo01() { worker_->StopAndWait(); }

void TFormKarbo01::Reset() {
    list_->clear();
    listMap_.clear();
    ClearDetails();
    // With no catalog, the next click on "Считать" refreshes the list instead of reading files.
    catalog_.reset();
}

void TFormKarbo01::SetTransferring(bool transferring) {
    transferring_ = transferring;
    refresh_->setEnabled(!transferring);
    read_->setEnabled(!transferring);
    port_->setEnabled(!transferring);
    stop_->setEnabled(transferring);
}

void TFormKarbo01::StartTransfer(std::function<void(KarboTransfer&)> transfer) {
    // Combo index 0 is COM1.
    const LinkConfig line = ToolLine(settings_, port_->currentIndex() + 1, kAdapterBaud);
    SetTransferring(true);
    // The line and the transfer are copied into the lambda. The relay and the KarboTransfer live
    // on the worker's stack, and the stop token goes to the transfer.
    const bool started = worker_->Start([this, line, transfer](std::stop_token stop) {
        KarboRelay relay(*this, *this);
        KarboTransfer adapter(line, relay, std::move(stop));
        transfer(adapter);
    });
    // If the worker does not start, the buttons are given back at once.
    if (!started) SetTransferring(false);
}

void TFormKarbo01::BRefreshClick() {
    if (transferring_) return;
    StartTransfer([this](KarboTransfer& adapter) {
        std::optional<KarboCatalog> catalog = adapter.ReadCatalog();
        // The catalog is moved into CatalogRead, so catalog_ and the list are only ever touched in
        // the window thread.
        InWindowThread(*this, [&] { CatalogRead(std::move(catalog)); });
    });
}

void TFormKarbo01::CatalogRead(std::optional<KarboCatalog> catalog) {
    // catalog_ takes the result even when it is empty. After a failed refresh the old lines stay,
    // but no details show and "Считать" refreshes first.
    catalog_ = std::move(catalog);
    // A failed refresh leaves the list as it was; only a new list replaces it.
    if (catalog_) ShowList();
}

// Keeps listMap_ parallel to the rows, so row r stands for file listMap_[r]. This needs catalog_
// to be set.
void TFormKarbo01::ShowList() {
    list_->clear();
    listMap_.clear();
    ClearDetails();
    for (const KarboListLine& line : KarboList(*catalog_)) {
        list_->addItem(QString::fromStdString(line.text));
        listMap_.push_back(line.fileNumber);
    }
}

void TFormKarbo01::ClearDetails() {
    for (QLineEdit* field : {device_, date_, hourly_, daily_, size_}) field->clear();
}

// Only the first selected row is shown. For example, with rows 1 and 3 selected, row 1's details
// fill the fields.
void TFormKarbo01::ListBoxFilesClick() {
    ClearDetails();
    if (!catalog_) return;
    for (int row = 0; row < list_->count(); ++row) {
        if (!list_->item(row)->isSelected()) continue;
        const KarboDetails details = DetailsOf(*catalog_, listMap_[row]);
        // Pairs each field with its text, so all five are filled by one loop.
        const std::pair<QLineEdit*, const std::string*> fields[] = {{device_, &details.device},
                                                                    {date_, &details.date},
                                                                    {hourly_, &details.hourly},
                                                                    {daily_, &details.daily},
                                                                    {size_, &details.size}};
        for (const auto& [field, text] : fields) {
            field->setText(QString::fromStdString(*text));
            // Scrolls each field to the start of its text, so a long value shows its beginning.
            field->setCursorPosition(0);
        }
        return;
    }
}

void TFormKarbo01::BReadClick() {
    if (transferring_) return;
    if (!catalog_) {
        // With no list yet, this click only refreshes, and the user has to click again to read.
        BRefreshClick();
        return;
    }
    std::vector<int> numbers;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected()) numbers.push_back(listMap_[row]);
    if (numbers.empty()) {
        ShowMessage("Выберите файлы в списке");
        return;
    }
    // The catalog, numbers and folder are copied, so a refresh or Reset in the window cannot
    // change a running read.
    StartTransfer([catalog = *catalog_, numbers, folder = dataFolder_](KarboTransfer& adapter) {
        adapter.ReadFiles(catalog, numbers, folder);
    });
}

// Only requests the stop; the worker's finished signal gives the buttons back.
void TFormKarbo01::BStopClick() { worker_->Stop(); }

// Waits for the transfer to end before the dialog closes, so no report arrives after that.
void TFormKarbo01::reject() {
    worker_->StopAndWait();
    QDialog::reject();
}

void TFormKarbo01::SetStatusText(const std::string& text) {
    status_->setText(QString::fromStdString(text));
}

void TFormKarbo01::ShowProgress(int position, int max) {
    // The maximum is set before the value, because QProgressBar ignores a value outside its
    // current range.
    progress_->setMaximum(max);
    progress_->setValue(position);
    progress_->show();
}

void TFormKarbo01::HideProgress() { progress_->hide(); }

void TFormKarbo01::ShowMessage(const std::string& text) {
    Desktop().Message(this, MessageKind::Notice, Text(text));
}

void TFormKarbo01::AddLogLine(const std::string& text) {
    // Either delivery callback may be empty, in which case that report is dropped.
    if (delivery_.addLogLine) delivery_.addLogLine(text);
}

void TFormKarbo01::FileRead(const KarboFile& file) {
    if (delivery_.openStatistics) delivery_.openStatistics(file);
}

}  // namespace quorlex
