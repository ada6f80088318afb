// Statistics files of the main window: "Создать", open, drop, command line and save.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <algorithm>
#include <cerrno>

#include "conversions/system_reason.h"
#include "shell/ui/desktop.h"
#include "shell/ui/main_frm.h"
#include "shell/ui/title_tip.h"
#include "stats/stat_file_save.h"
#include "stats/ui/stat_child_frm.h"

namespace quorlex {

namespace {

std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

// "Статистика - " + path: the caption of a window that shows a file.
const QString kFileCaption = QStringLiteral("Статистика - ");

QString StatCaption(const QString& path) { return kFileCaption + path; }

}  // namespace

StatWindowSettings TMainFrm::StatSettings() const {
    return {settings_.hideFirst != 0, settings_.oldBrena != 0};
}

void TMainFrm::ApplyStatSettings() {
    for (TStatChildFrm* window : mdi_->findChildren<TStatChildFrm*>())
        window->SetSettings(StatSettings());
}

TStatChildFrm* TMainFrm::NewStatWindow(const QString& caption) {
    auto* window = new TStatChildFrm(StatSettings());
    connect(window, &TStatChildFrm::closing, this, [this] { SetViewCommands(false); });
    connect(window, &TStatChildFrm::makeReport, this, [this, window] { MakeReport(*window); });
    AddChild(window);
    CaptionStatWindow(window, caption);
    SetViewCommands(true);
    return window;
}

void TMainFrm::CaptionStatWindow(TStatChildFrm* window, const QString& caption) {
    // A file's whole path would push its name out of the title bar: the title shows the
    // name, the tip on the title bar the folder.
    const QFileInfo file(caption.mid(kFileCaption.size()));
    const bool namesFile = caption.startsWith(kFileCaption) && file.isAbsolute();
    window->setWindowTitle(namesFile ? kFileCaption + file.fileName() : caption);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) return;
    SetTitleTip(frame, namesFile ? QDir::toNativeSeparators(file.absolutePath()) : QString());
    // Wide enough for the whole caption where the frame has room: the caption in bold, and
    // the icon and buttons of the title bar beside it.
    QFont bold = frame->font();
    bold.setBold(true);
    const int wanted =
        QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 5 * CascadeStep();
    const int room = mdi_->viewport()->width() - frame->x();
    if (frame->width() < wanted) frame->resize(std::min(wanted, room), frame->height());
}

TStatChildFrm* TMainFrm::ActiveStatWindow() const {
    QMdiSubWindow* window = mdi_->currentSubWindow();
    return window ? qobject_cast<TStatChildFrm*>(window->widget()) : nullptr;
}

TStatChildFrm* TMainFrm::ActiveFilledStatWindow() const {
    TStatChildFrm* window = ActiveStatWindow();
    return window && window->hasData() ? window : nullptr;
}

void TMainFrm::NCreateClick() {
    ++windowCounter_;
    NewStatWindow(QStringLiteral("Статистика %1").arg(windowCounter_));
}

std::optional<StatImage> TMainFrm::LoadStatistics(const QString& path) {
    StatImage image;
    const LoadResult result = LoadStatFile(FileSystemName(path), image);
    if (!result.ok()) {
        // The messages carry the name as the user knows it.
        const QString message = result.status == LoadStatus::CannotOpen
                                    ? QString::fromStdString(CannotOpenMessage(path.toStdString()))
                                    : QString::fromStdString(WrongSizeMessage(path.toStdString()));
        Desktop().Message(this, MessageKind::Error, message);
        return std::nullopt;
    }
    return image;
}

void TMainFrm::ToolButtonOpenClick() {
    const QString path =
        Desktop().OpenFileName(this, QString::fromStdString(folders_.data.string()),
                               QStringLiteral("Файлы статистики (*.Brena *.Orla);;Все файлы (*)"));
    if (path.isEmpty()) return;
    // A file that cannot be read leaves no empty window behind.
    std::optional<StatImage> image = LoadStatistics(path);
    if (!image) return;
    // An empty window made by "Создать" takes the file; one with data never does.
    TStatChildFrm* target = ActiveStatWindow();
    if (!target || target->hasData())
        target = NewStatWindow(StatCaption(path));
    else
        CaptionStatWindow(target, StatCaption(path));
    target->Fill(std::move(*image));
}

void TMainFrm::OpenDroppedFile(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) return;
    if (std::optional<StatImage> image = LoadStatistics(path))
        NewStatWindow(StatCaption(path))->Fill(std::move(*image));
}

void TMainFrm::OpenCommandLineFile(const QString& path) {
    // A file that has been moved since a file manager or a shortcut named it is worth a word;
    // no box stops the start for it.
    const QFileInfo file(path);
    if (!file.isFile()) {
        AddLogLine(CannotOpenMessage(path.toStdString()) + ": " +
                   SystemReason(file.exists() ? EISDIR : ENOENT));
        return;
    }
    OpenDroppedFile(path);
}

void TMainFrm::OpenCommandLineFiles(const QStringList& paths) {
    for (const QString& path : paths) OpenCommandLineFile(path);
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainFrm::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    for (const QUrl& url : urls)
        if (url.isLocalFile()) OpenDroppedFile(url.toLocalFile());
}

void TMainFrm::ToolButtonSaveClick() {
    TStatChildFrm* window = ActiveStatWindow();
    if (!window) return;
    const bool orla = window->model().model() == Model::Orla;
    const QString orlaFilter = QStringLiteral("Файлы статистики Vesko-Orla (*.Orla)");
    const QString brenaFilter = QStringLiteral("Файлы статистики Vesko-Brena (*.Brena)");
    const QString filter = orla ? orlaFilter + QStringLiteral(";;") + brenaFilter
                                : brenaFilter + QStringLiteral(";;") + orlaFilter;
    // The extension decides the model when the file is opened again, so it follows the image.
    const QString suffix = orla ? QStringLiteral("Orla") : QStringLiteral("Brena");
    const QString path =
        Desktop().SaveFileName(this, QStringLiteral("Сохранить файл"), QString(), filter, suffix);
    if (path.isEmpty()) return;
    const SaveResult saved = SaveStatFile(FileSystemName(path), window->model().image());
    if (!saved)
        Desktop().Message(this, MessageKind::Error,
                          QString::fromStdString(CannotCreateMessage(path.toStdString(), saved.error)));
}

}  // namespace quorlex
