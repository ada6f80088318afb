#include "shell/ui/widget_kit.h"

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
    if (window->parentWidget())
        window->parentWidget()->close();
    else
        window->close();
}

}  // namespace quorlex
