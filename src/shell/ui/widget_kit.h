// Small pieces the windows share: component names, the fixed-pitch font of the text views,
// and Escape closing a child window together with its frame.
#pragma once

#include <QFont>
#include <QString>

class QKeyEvent;
class QWidget;

namespace quorlex {

// Gives the control its component name ("CBPort", "TBRead"), by which tests find it too.
template <class Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// "Courier New", or a fixed-pitch font with Cyrillic letters where it is missing; the caller
// sets the size.
QFont CourierFont();

// Closes a child window of the main window: its frame, which frees both, or the window
// itself when it stands alone.
void CloseChildWindow(QWidget* window);

// A key press of a child window that Escape closes: true when it was Escape and the window
// is closing.
bool CloseOnEscape(QWidget* window, const QKeyEvent* event);

}  // namespace quorlex
