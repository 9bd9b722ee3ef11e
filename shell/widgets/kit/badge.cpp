/*
 * Draws one badge at 16, 24 and 32 pixels and gathers the three pixmaps in one QIcon, so each view
 * can pick the nearest size. Each pixmap is a rounded square with a vertical gradient, a darker
 * border and the sign centred in bold white.
 */
#include "shell/widgets/kit/badge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace velmora {

QIcon badgeIcon(const QString &sign, const QColor &colour) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, colour.lighter(135));
        g.setColorAt(1, colour.darker(115));
        p.setBrush(g);
        // The border scales with the size: 1 px at 16, 2 px at 32.
        p.setPen(QPen(colour.darker(160), size / 16.0));
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // Longer signs get smaller type, counted in UTF-16 units. At 32 px one character is 20 px
        // high, two are 14 px and three or more are 10 px.
        f.setPixelSize(sign.size() > 2 ? size * 5 / 16 : sign.size() == 2 ? size * 7 / 16 : size * 10 / 16);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, sign);
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace velmora
