// The program's own tool-bar pictures, drawn with simple shapes so that they scale to any
// screen and need no image files.
#pragma once

#include <QIcon>

namespace quorlex {

enum class ToolIcon {
    Open,
    Save,
    Connection,
    Base,
    Karbo,
    Read,
    OneDay,
    OneMonth,
    ReadTek,
    Stop,
    Tek,
    TechInfo,
    Excel,
    Clear,
    Program,
};

QIcon MakeToolIcon(ToolIcon kind);

}  // namespace quorlex
