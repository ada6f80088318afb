/*
 * Shows lines of results in a read-only pane with a fixed-width font that fills the widget edge to
 * edge. SetLines replaces the whole text at once, and Text returns what is shown.
 */
#include "shell/ui/result_form.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "shell/ui/widget_kit.h"

namespace quorlex {

TResultForm::TResultForm(QWidget* parent) : QWidget(parent), memo_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ResultForm"));
    setWindowTitle(QStringLiteral("Результаты"));

    QFont font = CourierFont();
    font.setPointSize(8);
    memo_->setFont(font);
    memo_->setReadOnly(true);
    // Each line stays on one row, so long lines scroll sideways instead of breaking.
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
}

void TResultForm::SetLines(const QStringList& lines) {
    // An empty list leaves the pane blank.
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

QSize TResultForm::sizeHint() const { return {420, 360}; }

QString TResultForm::Text() const { return memo_->toPlainText(); }

void TResultForm::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

}  // namespace quorlex
