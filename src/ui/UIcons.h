#pragma once

#include <QIcon>

// Registers the icons of the ui library's resource (":/icons/"), which a
// static library must do by hand before they are used. Repeating it is harmless.
void InitIconResource();

// The program's own icon (icons/lingrid.svg), which every window shows.
QIcon ApplicationIcon();
