// The desktop as a test sees it: message boxes and questions are recorded and answered,
// file choosers return the names the test gave, the shell's "open" is only noted.
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "shell/ui/desktop.h"

namespace quorlex::test {

struct ShownMessage {
    MessageKind kind;
    QString text;
};

class FakeDesktop : public DesktopSide {
public:
    FakeDesktop() { SetDesktop(this); }
    ~FakeDesktop() override { SetDesktop(nullptr); }

    void Message(QWidget* parent, MessageKind kind, const QString& text) override;
    bool Ask(QWidget* parent, const QString& caption, const QString& text) override;
    QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& title, const QString& preset,
                         const QString& filter, const QString& defaultSuffix) override;
    bool ShiftHeld() override { return shiftHeld; }
    bool Open(const QUrl& url) override {
        opened.push_back(url);
        return shellOpens;
    }

    // Answers, in the order asked; an empty queue answers "cancel".
    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    bool answerYes = true;
    bool shiftHeld = false;
    bool shellOpens = true;  // false: no program can be started for an address

    // What the program did.
    std::vector<ShownMessage> messages;
    QStringList questions;
    QStringList openFolders;
    QStringList openFilters;
    QStringList savePresets;
    QStringList saveFilters;
    QStringList saveSuffixes;
    std::vector<QUrl> opened;
};

}  // namespace quorlex::test
