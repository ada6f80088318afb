// The message log ("Сообщения"): the running record of what the program did, one line per
// event. It lives from start-up to the end; closing it only minimizes it.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <filesystem>

#include "stats/stat_file_save.h"

class QPlainTextEdit;
class QToolBar;

namespace quorlex {

class TLogChildForm : public QWidget {
    Q_OBJECT

public:
    // logFolder: where saved logs go ("logs"); created when a log is saved.
    TLogChildForm(std::filesystem::path logFolder, const QString& versionText,
                  QWidget* parent = nullptr);

    // "[" date and time "]  " text, each line of a text of several lines so; an empty text
    // adds nothing.
    void AddLine(const QString& text);
    // The text as it is, without a time stamp.
    void AddRawLine(const QString& text);
    const QStringList& Lines() const { return lines_; }

    // Writes every line to the file, replacing it whole or not at all (a full disc leaves the
    // file it would replace as it was).
    SaveResult SaveTo(const QString& path) const;
    // At program end: into the log folder under the automatic name of this minute; failures
    // are swallowed so that the shut-down goes on. Returns the file written, empty on failure.
    QString AutoSave(const QDateTime& now = QDateTime::currentDateTime()) const;

    void TBSaveClick();
    void TBClearClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Append(const QStringList& lines);

    std::filesystem::path logFolder_;
    QStringList lines_;
    QPlainTextEdit* memo_;
};

}  // namespace quorlex
