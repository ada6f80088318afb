/*
 * Keeps the message log twice: lines_ holds every line as it was added, and the read-only memo
 * shows the same lines. Append is the one place where both grow, and TBClearClick empties both
 * together, so Lines() and the view always match. AddLine stamps each non-empty line of a message
 * with one shared time, while AddRawLine adds the lines as they come. SaveTo writes lines_ as
 * UTF-8. AutoSave and the toolbar's save both create the log folder first, and the toolbar then
 * lets the user pick any path.
 */
#include "shell/ui/log_child_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "shell/program_folders.h"
#include "shell/ui/desktop.h"
#include "shell/ui/log_file_name.h"
#include "shell/ui/tool_icons.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

namespace {

QString FolderText(const std::filesystem::path& folder) {
    return QString::fromStdString(folder.string());
}

// A pixel size rather than a point size, so the log's text keeps the same height in pixels
// whatever the screen's dots per inch.
QFont LogFont() {
    QFont font = CourierFont();
    font.setPixelSize(12);
    return font;
}

}  // namespace

TLogChildForm::TLogChildForm(std::filesystem::path logFolder, const QString& versionText,
                             QWidget* parent)
    : QWidget(parent), logFolder_(std::move(logFolder)), memo_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("LogChildForm"));
    setWindowTitle(QStringLiteral("Сообщения"));

    auto* toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(16, 16));
    QAction* save = toolBar->addAction(MakeToolIcon(ToolIcon::Save),
                                       QStringLiteral("Сохранить в текстовый файл"));
    save->setObjectName(QStringLiteral("TBSave"));
    connect(save, &QAction::triggered, this, &TLogChildForm::TBSaveClick);
    QAction* clear = toolBar->addAction(MakeToolIcon(ToolIcon::Clear), QStringLiteral("Очистить"));
    clear->setObjectName(QStringLiteral("TBClear"));
    connect(clear, &QAction::triggered, this, &TLogChildForm::TBClearClick);

    memo_->setObjectName(QStringLiteral("LogMemo"));
    memo_->setReadOnly(true);
    memo_->setFont(LogFont());
    // With wrapping off and both scroll bars always shown, a long message stays on one line and is
    // reached by scrolling sideways.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(memo_);

    // The version text becomes the log's first line, stamped like any other line.
    AddLine(versionText);
}

namespace {

// The lines of a message; a message may run over several ("...\r\nДополнительная
// информация: ...").
QStringList MessageLines(QString text) {
    // "\r\n" is folded first so that no piece keeps a trailing "\r": "a\r\nb" splits into "a" and
    // "b". A lone "\r" is left in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

}  // namespace

void TLogChildForm::Append(const QStringList& lines) {
    lines_ += lines;
    memo_->appendPlainText(lines.join(QLatin1Char('\n')));
    // Each append scrolls to the bottom so the newest line is in view.
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void TLogChildForm::AddLine(const QString& text) {
    if (text.isEmpty()) return;
    // Every line of the message carries the time, so that a continuation reads as part of it.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList stamped;
    for (const QString& line : MessageLines(text))
        if (!line.isEmpty()) stamped << TimeStampedLine(now, line);
    // Blank lines are dropped here: "a\n\nb" gives two stamped lines. If every line is blank, an
    // empty list is still appended.
    Append(stamped);
}

// Blank lines are kept here, so an empty text adds one empty line to both lines_ and the view.
void TLogChildForm::AddRawLine(const QString& text) { Append(MessageLines(text)); }

SaveResult TLogChildForm::SaveTo(const QString& path) const {
    QByteArray text;
    // Every line ends in '\n', the last one too; an empty log gives an empty file.
    for (const QString& line : lines_) text += line.toUtf8() + '\n';
    return SaveFileWhole(QFile::encodeName(path).toStdString(),
                         std::string_view(text.constData(), std::size_t(text.size())));
}

QString TLogChildForm::AutoSave(const QDateTime& now) const {
    // The result of CreateFolder is not checked; a folder that could not be made shows up as a
    // failed SaveTo.
    CreateFolder(logFolder_);
    const QString path = FolderText(logFolder_ / AutoLogFileName(now).toStdString());
    // A successful SaveResult tests true; a failure only gives the empty string and nothing is
    // shown to the user.
    return SaveTo(path) ? path : QString();
}

void TLogChildForm::TBSaveClick() {
    // The dialog opens with the preset name even when the folder cannot be made.
    CreateFolder(logFolder_);
    const QString preset =
        FolderText(logFolder_ / UserLogFileName(QDateTime::currentDateTime()).toStdString());
    const QString path = Desktop().SaveFileName(
        this, QString(), preset, QStringLiteral("Файлы протоколов (*.log)"), QStringLiteral("log"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) return;
    if (const SaveResult saved = SaveTo(path); !saved)
        Desktop().Message(
            this, MessageKind::Error,
            QString::fromStdString(CannotCreateMessage(path.toStdString(), saved.error)));
}

void TLogChildForm::TBClearClick() {
    lines_.clear();
    // After clearing, the next save holds only lines added from now on.
    memo_->clear();
}

void TLogChildForm::closeEvent(QCloseEvent* event) {
    // The log outlives every close: it only goes out of the way.
    event->ignore();
    // Inside the main window the parent is the sub-window frame made by AddChild, so that frame is
    // what gets minimized; a log with no parent minimizes itself.
    if (parentWidget())
        parentWidget()->showMinimized();
    else
        showMinimized();
}

}  // namespace quorlex
