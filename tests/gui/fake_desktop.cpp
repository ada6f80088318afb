/*
 * Logs each dialog request and answers it from the test's fields: questions return answerYes, and
 * file choosers record their arguments and return the next queued name.
 */
#include "fake_desktop.h"

namespace quorlex::test {

namespace {

QString Take(std::deque<QString>& queue) {
    // An empty queue yields an empty name, the cancel answer; otherwise the front name is used
    // once and dropped.
    if (queue.empty()) return {};
    QString name = queue.front();
    queue.pop_front();
    return name;
}

}  // namespace

void FakeDesktop::Message(QWidget*, MessageKind kind, const QString& text) {
    messages.push_back({kind, text});
}

bool FakeDesktop::Ask(QWidget*, const QString& caption, const QString& text) {
    questions << caption + QStringLiteral(": ") + text;
    return answerYes;
}

QString FakeDesktop::OpenFileName(QWidget*, const QString& folder, const QString& filter) {
    openFolders << folder;
    openFilters << filter;
    return Take(openNames);
}

QString FakeDesktop::SaveFileName(QWidget*, const QString&, const QString& preset,
                                  const QString& filter, const QString& defaultSuffix) {
    savePresets << preset;
    saveFilters << filter;
    saveSuffixes << defaultSuffix;
    return Take(saveNames);
}

}  // namespace quorlex::test
