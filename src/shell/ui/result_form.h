// "Результаты": a read-only page of text in a fixed-pitch font, shown in a child window that
// Escape closes and that is freed when closed. The memory-image scan shows its report here.
#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace quorlex {

class TResultForm : public QWidget {
    Q_OBJECT

public:
    explicit TResultForm(QWidget* parent = nullptr);

    void SetLines(const QStringList& lines);
    QString Text() const;
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* memo_;
};

}  // namespace quorlex
