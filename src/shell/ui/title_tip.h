// A tip on the title bar of a child window of the main window: the whole of what its caption
// leaves out, such as the folder of the file it shows. The rest of the window keeps its own
// tips.
#pragma once

#include <QString>

class QMdiSubWindow;

namespace quorlex {

// An empty tip takes the title bar's tip away.
void SetTitleTip(QMdiSubWindow* window, const QString& tip);

}  // namespace quorlex
