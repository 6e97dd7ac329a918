// The pictures built into the program: the sprite sheet, the window icon and
// the About logo, embedded as Qt resources (":/chara.gif", ":/icon16.png" ...
// ":/icon64.png", ":/logo.png"). The 128 and 256 pixel icons are only
// installed for the desktop's icon theme.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <optional>

#include "render/surface.h"

namespace vuvoza {

// Decodes the sprite sheet into a 240 x 168 surface of 0x00RRGGBB pixels.
// The picture must decode, be exactly 240 x 168, be a GIF whose global
// colour table is exactly the sheet's 32 colours in order, and use no other
// colour; anything else would draw a garbled board, so it is refused: the result is empty and
// *error (when given) names the problem in a sentence fit to show the player. Needs a
// QGuiApplication.
std::optional<Surface> LoadSpriteSheet(const QString& path = QStringLiteral(":/chara.gif"),
                                       QString* error = nullptr);

// The window icon at 16, 32, 48 and 64 pixels, each drawn at its own size,
// enough for a task bar at twice the scale.
// Larger ones stay out: X11 sends every size in the window's icon property,
// and 128 and 256 alone cost the game almost 1 MB of memory at start-up.
QIcon WindowIcon();

// The maker's 32 x 32 logo with its see-through background.
QPixmap LogoPixmap();

}  // namespace vuvoza
