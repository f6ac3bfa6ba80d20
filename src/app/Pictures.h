#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures the program shows: the centre's logo and the connection lamps, drawn by the
// program itself, and the program's icon, the packaged drawing (kevran-arm.svg, in the
// resources). Each is drawn at the pixel density of the screen it shows on (devicePixelRatio):
// the sizes are logical pixels, sharp at 150 % and 200 % too.
namespace Pictures {
QPixmap logo(qreal devicePixelRatio = 1.0);                  // 560 x 464
QPixmap lamp(bool connected, qreal devicePixelRatio = 1.0);  // 16 x 16: green when connected, red otherwise
QPixmap programIcon(int side, qreal devicePixelRatio = 1.0); // side x side, the packaged icon
// The windows' icon: the packaged drawing at whatever size and density is asked of it.
QIcon windowIcon();
}
