/*
 * Shows a top-level help window around a text browser whose own link following is off. ShowFile
 * loads a local file, takes the page's title when it has one, and brings the window up, centred
 * over its parent only the first time. LinkClicked keeps relative and local links in the browser
 * and passes other schemes to the desktop, with a message when nothing opens them. Escape closes
 * the window.
 */
#include "shell/ui/help_form.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/ui/desktop.h"
#include "shell/ui/tool_icons.h"
#include "shell/ui/widget_kit.h"

namespace quorlex {

THelpForm::THelpForm(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(Named(new QTextBrowser(this), "HelpBrowser")) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Справка"));
    setWindowIcon(MakeToolIcon(ToolIcon::Program));
    // With link following off, anchorClicked is the only way a click acts, so LinkClicked decides
    // every link.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &THelpForm::LinkClicked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(640, 560);
}

void THelpForm::ShowFile(const QString& path) {
    browser_->setSource(QUrl::fromLocalFile(path));
    if (!browser_->documentTitle().isEmpty()) setWindowTitle(browser_->documentTitle());
    // Placed over the main window the first time; where the user put it afterwards.
    if (!placed_ && parentWidget()) {
        move(parentWidget()->geometry().center() - rect().center());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void THelpForm::LinkClicked(const QUrl& url) {
    if (url.scheme().isEmpty() || url.isLocalFile()) {
        // Resolving against the page shown makes a relative link point beside that page rather
        // than at the working folder.
        browser_->setSource(browser_->source().resolved(url));
        return;
    }
    OpenOrTell(this, url, QStringLiteral("Не удалось открыть ссылку ") + url.toString());
}

void THelpForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

}  // namespace quorlex
