// What the program asks of the desktop around it: message boxes, file choosers, the state of
// the Shift key and the shell's "open". Windows go through Desktop() for all of them, so that
// a test can answer in place of the user and no program is launched while it runs.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace quorlex {

enum class MessageKind {
    Error,    // caption "Ошибка", error icon
    Notice,   // a plain box captioned with the application title
    Warning,  // caption "Внимание", warning icon
};

class DesktopSide {
public:
    virtual ~DesktopSide() = default;

    virtual void Message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    // Yes/No with a question icon; true on Yes.
    virtual bool Ask(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Filters in the Qt form "Name (*.a *.b);;Other (*)". Empty when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) = 0;
    // Asks before replacing a file; a name without extension gets defaultSuffix, or, when that
    // is empty, the extension of the filter chosen in the dialog.
    virtual QString SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    virtual bool ShiftHeld() = 0;
    // The shell's "open": the settings file, a web or mail link. False when no program could
    // be started for it (a desktop without xdg-open).
    virtual bool Open(const QUrl& url) = 0;
};

// The real desktop, unless a test has put its own in place.
DesktopSide& Desktop();
// nullptr puts the real desktop back.
void SetDesktop(DesktopSide* side);

// The shell's "open"; when no program can be started for the address, a box says so in
// failure's words.
void OpenOrTell(QWidget* parent, const QUrl& url, const QString& failure);

// Caption of the main window's plain notices.
QString ApplicationTitle();

}  // namespace quorlex
