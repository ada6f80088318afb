// "Помощь...": the program's help, an HTML file beside the executable, shown in a window of the
// program's own, so that it opens on any desktop. Links within the help stay in the window;
// web and mail links go to the desktop's programs.
#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace quorlex {

class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Loads the file and brings the window to the front.
    void ShowFile(const QString& path);
    QTextBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LinkClicked(const QUrl& url);

    QTextBrowser* browser_;
    bool placed_ = false;
};

}  // namespace quorlex
