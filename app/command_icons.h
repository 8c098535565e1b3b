#pragma once

#include <QIcon>
#include <QRgb>

#include <span>

// Which picture a command's button shows: the desktop theme's icon where the freedesktop naming
// has one for the action, then the program's own drawing, then the letter tile of the command
// table (the last fallback).
namespace atelion {

struct CommandIcon
{
    const char *name;    // objectName of the command
    const char *theme;   // freedesktop icon name, or nullptr
    const char *bundled; // drawing under :/atelion/icons, or nullptr
};

std::span<const CommandIcon> commandIcons();

// The command's entry, or nullptr for a command that only has its letter tile.
const CommandIcon *findCommandIcon(const char *name);

QIcon commandIcon(const char *name, const char *glyph, QRgb tile);

} // namespace atelion
