/*
 * Holds the shared font and closing helpers of the windows.
 */
#include "shell/ui/widget_kit.h"

#include <QKeyEvent>
#include <QWidget>

namespace quorlex {

QFont CourierFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void CloseChildWindow(QWidget* window) {
    // A parent is taken as the subwindow frame; closing it closes the frame together with the page
    // inside.
    if (window->parentWidget())
        window->parentWidget()->close();
    else
        window->close();
}

bool CloseOnEscape(QWidget* window, const QKeyEvent* event) {
    // Other keys return false so the caller can pass them on to the default handling.
    if (event->key() != Qt::Key_Escape) return false;
    CloseChildWindow(window);
    return true;
}

}  // namespace quorlex
