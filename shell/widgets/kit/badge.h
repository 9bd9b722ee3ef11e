#pragma once
// The pictures of tool buttons drawn by the program itself.
#include <QColor>
#include <QIcon>
#include <QString>

namespace velmora {

// A rounded square in the colour of a command's group with a short sign on it.
QIcon badgeIcon(const QString &sign, const QColor &colour);

} // namespace velmora
