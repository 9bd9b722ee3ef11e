/*
 * Maps a command name to its toolbar picture. Names in the first table take a standard icon of the
 * application's current style. Names in the second table take a badge that badgeIcon draws from a
 * short sign and a colour. Any other name gives a null icon. Names must match exactly, case
 * included, and the style table is searched first.
 */
#include "shell/widgets/icons.h"

#include "shell/kit/badge.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velmora {

QIcon commandIcon(const QString &name) {
    QStyle *s = QApplication::style();
    struct Std {
        const char *name;
        QStyle::StandardPixmap pixmap;
    };
    // This table is searched before the badge table, so a name listed in both would take the style
    // icon.
    static const Std standard[] = {
        {"New", QStyle::SP_FileIcon},           {"Open", QStyle::SP_DialogOpenButton},
        {"Save", QStyle::SP_DialogSaveButton},  {"CloseOne", QStyle::SP_DialogCloseButton},
        {"Undo", QStyle::SP_ArrowBack},         {"Redo", QStyle::SP_ArrowForward},
        {"ActionOpenProject", QStyle::SP_DirOpenIcon}, {"ActionNewProject", QStyle::SP_FileDialogNewFolder},
    };
    for (const Std &st : standard)
        if (name == QLatin1String(st.name))
            return s->standardIcon(st.pixmap);
    struct Badge {
        const char *name;
        const char *sign;
        QRgb colour;
    };
    // Each colour is a 0xRRGGBB value. QColor built from a QRgb ignores alpha and is opaque, so
    // 0x2a6fb0 gives red 42, green 111, blue 176.
    static const Badge badges[] = {
        {"SaveAll", "S*", 0x2a6fb0},      {"CloseAll", "X*", 0xa04040},   {"Print", "P", 0x505a66},
        {"PrintPreview", "P?", 0x505a66}, {"NewTable", "T+", 0x2f8a4a},   {"SaveTable", "TS", 0x2f8a4a},
        {"PrintTnc", "TP", 0x2f8a4a},     {"NewTable530", "i+", 0x1f7a7a}, {"SaveTable530", "iS", 0x1f7a7a},
        {"Cut", "\u2702", 0x606060},      {"CopyA", "C", 0x606060},        {"Paste", "V", 0x606060},
        {"Find", "?", 0xb07a10},          {"Replace", "?\u2192", 0xb07a10}, {"Renumber", "N#", 0x7a3fa0},
        {"Setup", "\u2699", 0x505a66},    {"Kruznice", "\u25CB", 0xc05020}, {"Primka", "\u2500", 0xc05020},
        {"drzka", "\u2337", 0xc05020},    {"Vrchlik", "\u2228", 0xc05020}, {"Posuv", "F", 0xc05020},
        {"Otacky", "S", 0xc05020},        {"ActionSaveProject", "PS", 0x2a6fb0}, {"ActionCloseProject", "PX", 0xa04040},
    };
    // Some signs hold non-ASCII escapes stored as UTF-8 in narrow literals, which is why the sign
    // is decoded with fromUtf8 rather than taken as Latin-1.
    for (const Badge &b : badges)
        if (name == QLatin1String(b.name))
            return badgeIcon(QString::fromUtf8(b.sign), QColor(b.colour));
    // A name in neither table, the empty string included, gets a null icon that callers can test
    // with isNull.
    return QIcon();
}

} // namespace velmora
