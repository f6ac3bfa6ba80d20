#pragma once

#include <QString>

#include <functional>

// The program never replaces a file it wrote before: a new file takes the first of its numbered
// names ("(0) …", "(1) …" or "…", "… (2)") that no file or folder takes yet.
namespace FreeFileName {

// The first of pathOfNumber(from), pathOfNumber(from + 1), … that does not exist.
QString first(const std::function<QString(int)> &pathOfNumber, int from = 0);

}
