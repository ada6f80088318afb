#include "shell/ui/main_frm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <clocale>

#include "acquisition/ui/read_job.h"
#include "reports/ui/form_sys_names.h"
#include "shell/ui/about_form.h"
#include "shell/ui/child_layout.h"
#include "shell/ui/conn_par_form.h"
#include "shell/ui/connection_text.h"
#include "shell/ui/desktop.h"
#include "shell/ui/help_form.h"
#include "shell/ui/hidden_opt_form.h"
#include "shell/ui/log_child_form.h"
#include "shell/ui/tool_icons.h"
#include "shell/ui/version_text.h"
#include "stats/ui/stat_child_frm.h"
#include "tools/ui/karbo_form.h"
#include "tools/ui/port_forms.h"
#include "tools/ui/signal_form.h"

namespace quorlex {

namespace {

const char* const kRectangleKey = "MainForm/Rectangle";

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

QFont MainFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

}  // namespace

TMainFrm::TMainFrm(QWidget* parent)
    : QMainWindow(parent),
      folders_(LocateProgramFolders()),
      ini_(folders_.settingsFile),
      mdi_(new QMdiArea(this)),
      progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Quorlex - программа чтения статистики Vesko Orla/Brena"));
    setWindowIcon(MakeToolIcon(ToolIcon::Program));
    setFont(MainFont());
    setMinimumSize(kSmallestFrame);
    setAcceptDrops(true);

    versionText_ = VersionText(QCoreApplication::applicationFilePath());
    // Numbers in files, logs and views always use "." as their decimal separator.
    std::setlocale(LC_NUMERIC, "C");

    settings_ = ReadAppSettings(ini_, &settingsNotes_);

    mdi_->setObjectName(QStringLiteral("MdiArea"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Closing a window hands the focus back to the one used before it, not to the next one
    // made: closing one of two statistics windows leaves the other active, not the log.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &TMainFrm::SubWindowActivated);
    mdi_->viewport()->installEventFilter(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setFixedHeight(10);
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->hide();
    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mdi_, 1);
    layout->addWidget(progress_);
    setCentralWidget(centre);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    ShowConnection();
    ApplyTopMost();
    FindSpreadsheet();
    CreateFolder(folders_.data);
    RestoreRectangle();
}

TMainFrm::~TMainFrm() {
    // A job still running reports to this window until it has stopped.
    lastJob_.reset();
    EndReadingCycles();
    // The child windows go after this object's part of the window: no activation reaches it.
    disconnect(mdi_, nullptr, this, nullptr);
    mdi_->viewport()->removeEventFilter(this);
}

void TMainFrm::CreateWindows() {
    about_ = new TAboutForm(versionText_, settings_, this);
    startupWindows_ << about_->objectName();
    sysNames_ = new TFormSysNames(settings_, ini_, this);
    startupWindows_ << sysNames_->objectName();
    testFrm_ = new TTestFrm(settings_, this);
    startupWindows_ << testFrm_->objectName();
    hiddenOpt_ = new TFormHiddenOpt(settings_, ini_, this);
    connect(hiddenOpt_, &QDialog::accepted, this, &TMainFrm::ApplyStatSettings);
    startupWindows_ << hiddenOpt_->objectName();
    karbo_ = new TFormKarbo01(settings_, folders_.data, AdapterDelivery(), this);
    startupWindows_ << karbo_->objectName();
    comTest_ = new TComTestForm(settings_, this);
    startupWindows_ << comTest_->objectName();
    log_ = new TLogChildForm(folders_.logs, versionText_);
    for (const std::string& note : settingsNotes_) AddLogLine(note);
    logWindow_ = AddChild(log_);
    startupWindows_ << log_->objectName();
    if (spreadsheetMissing_) log_->AddLine(QString::fromStdString(*spreadsheetMissing_));
    connPar_ = new TConnParForm(settings_, ini_, this);
    startupWindows_ << connPar_->objectName();
    signal_ = new TFormSignal(settings_, this);
    startupWindows_ << signal_->objectName();
}

void TMainFrm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_ || !logWindow_) return;
    placed_ = true;
    // The log starts along the bottom of the frame, out of the way of the statistics.
    logWindow_->setGeometry(LogPlace(mdi_->viewport()->size(), kLogHeight));
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize && logWindow_) {
        // A log in its place keeps to the bottom edge of the frame.
        const auto* resize = static_cast<QResizeEvent*>(event);
        const int height = logWindow_->height();
        if (logWindow_->geometry() == LogPlace(resize->oldSize(), height))
            logWindow_->setGeometry(LogPlace(resize->size(), height));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::RestoreRectangle() {
    QSettings store;
    const QRect saved = store.value(QString::fromLatin1(kRectangleKey)).toRect();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (saved.isValid() && (available.isNull() || available.intersects(saved))) {
        setGeometry(saved);
        return;
    }
    resize(FirstFrameSize(available.size()));
    if (!available.isNull()) move(available.center() - rect().center());
}

void TMainFrm::SaveRectangle() const {
    QSettings store;
    store.setValue(QString::fromLatin1(kRectangleKey), normalGeometry());
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        // Already shutting down, waiting for a job to stop.
        event->ignore();
        return;
    }
    closing_ = true;
    if (lastJob_) lastJob_->StopAndWait();
    lastJob_.reset();
    // The signal window's polling ends with it; the other tools are modal.
    if (signal_) signal_->close();
    EndReadingCycles();

    AddLogLine("Завершение работы программы");
    if (log_) log_->AutoSave();
    const std::filesystem::path programFolder = folders_.settingsFile.parent_path();
    const QString users = PathText(programFolder / "users.mdb");
    if (QFileInfo::exists(users)) {
        const QString copy = PathText(programFolder / "users.mb0");
        QFile::remove(copy);
        QFile::copy(users, copy);
    }
    SaveRectangle();
    event->accept();
}

QString TMainFrm::statusPanelText(int panel) const {
    return panel >= 0 && panel < 3 ? statusPanels_[panel]->text() : QString();
}

void TMainFrm::ShowConnection() {
    statusPanels_[1]->setText(QString::fromStdString(ConnectionText(settings_)));
}

void TMainFrm::ApplyTopMost() {
    Command("N18")->setChecked(settings_.topMost);
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, settings_.topMost);
    if (wasVisible) show();
}

void TMainFrm::N18Click() {
    settings_.topMost = !settings_.topMost;
    WriteTopMost(ini_, settings_);
    ApplyTopMost();
}

void TMainFrm::NetAddrSpinChange(int value) {
    settings_.netAddress = value;
    WriteNetAddress(ini_, settings_);
    ShowConnection();
}

void TMainFrm::NConnectionClick() {
    if (Desktop().ShiftHeld()) {
        hiddenOpt_->exec();
        return;
    }
    if (connPar_->exec() == QDialog::Accepted) ShowConnection();
}

void TMainFrm::NAboutClick() { about_->exec(); }

void TMainFrm::NHelpClick() {
    const QString help = PathText(folders_.help);
    if (!QFileInfo::exists(help)) {
        Desktop().Message(this, MessageKind::Error,
                          QStringLiteral("Невозможно открыть файл ") + help);
        return;
    }
    if (!help_) help_ = new THelpForm(this);
    help_->ShowFile(help);
}

void TMainFrm::TBBaseClick() {
    // The program keeps no subscriber database.
    Desktop().Message(this, MessageKind::Error,
                      QStringLiteral("Отсутствует соединение с базой данных абонентов"));
}

void TMainFrm::NExitClick() { close(); }

void TMainFrm::N8Click() {
    // The log back in its place, the other windows in a cascade above it, each as large as it
    // is where there is room; minimized windows stay so.
    if (logWindow_) {
        logWindow_->showNormal();
        logWindow_->setGeometry(LogPlace(mdi_->viewport()->size(), kLogHeight));
    }
    // The window in front stays in front.
    QMdiSubWindow* active = mdi_->currentSubWindow();
    const QRect free = FreeArea(mdi_->viewport()->size(), LogRectangle());
    // Here a window larger than the free part is shrunk to it: the log stays in view.
    int index = 0;
    for (QMdiSubWindow* window : CascadeWindows()) {
        window->setGeometry(
            CascadePlace(free, free.size(), window->size(), index++, CascadeStep()));
        window->raise();
    }
    if (active) {
        active->raise();
        mdi_->setActiveSubWindow(active);
    }
}

}  // namespace quorlex
