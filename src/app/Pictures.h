#pragma once

#include <QPixmap>

// The pictures the program draws itself: the centre's logo and the connection lamps.
namespace Pictures {
QPixmap logo(); // 560 x 464
QPixmap lamp(bool connected); // 16 x 16: green when connected, red otherwise
}
