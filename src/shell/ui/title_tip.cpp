/*
 * Puts a tooltip on a subwindow's title bar by installing a filter object on the subwindow that
 * answers tooltip events above its inner widget. The filter is a direct child of the window with a
 * fixed object name, so a later call finds it and swaps its text instead of stacking a second
 * filter.
 */
#include "shell/ui/title_tip.h"

#include <QHelpEvent>
#include <QMdiSubWindow>
#include <QToolTip>

namespace quorlex {

namespace {

// Shows the tip where the pointer rests on the title bar, the part of the frame above the
// window's own widget.
class TitleTip : public QObject {
public:
    static constexpr const char* kName = "TitleTip";

    TitleTip(QMdiSubWindow* window, QString tip)
        : QObject(window), window_(window), tip_(std::move(tip)) {
        setObjectName(QString::fromLatin1(kName));
    }
    void SetTip(const QString& tip) { tip_ = tip; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // With an empty tip the event passes on untouched, which is how an empty tip takes the
        // title bar's tip away.
        if (event->type() != QEvent::ToolTip || tip_.isEmpty()) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QWidget* inner = window_->widget();
        // The event position and the inner widget's geometry are both in the subwindow's
        // coordinates; anything at or below the widget's top is left to the window's own tips.
        if (inner && help->pos().y() >= inner->geometry().top()) return false;
        QToolTip::showText(help->globalPos(), tip_, window_);
        return true;
    }

private:
    QMdiSubWindow* window_;
    QString tip_;
};

}  // namespace

void SetTitleTip(QMdiSubWindow* window, const QString& tip) {
    if (QObject* existing = window->findChild<QObject*>(QString::fromLatin1(TitleTip::kName),
                                                        Qt::FindDirectChildrenOnly)) {
        static_cast<TitleTip*>(existing)->SetTip(tip);
        return;
    }
    window->installEventFilter(new TitleTip(window, tip));
}

}  // namespace quorlex
