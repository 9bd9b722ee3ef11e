/*
 * Keeps the current language file name and looks message texts up in that file under the program's
 * Language folder, opening the file anew for each lookup. The two lookup forms differ only in
 * their fallback: a fixed "Error" text, or a built-in text the caller supplies. Helpers split
 * delimited lists, parse indexed component keys and derive menu item names from language file
 * names.
 */
#include "common/language.h"

#include "common/ini.h"
#include "common/programfolder.h"

#include <QDir>

namespace velmora {
namespace {

// The name is constructed on first use and stays empty until setCurrentLanguageFile runs.
QString &current() {
    static QString name;
    return name;
}

} // namespace

QString currentLanguageFile() { return current(); }
void setCurrentLanguageFile(const QString &fileName) { current() = fileName; }

QString currentLanguagePath() {
    if (current().isEmpty())
        return QString();
    return programFile(QStringLiteral("Language/") + current());
}

// Each step skips four characters, so "a#13xb" gives "a\rb\r": the text left after the last marker
// also gets a carriage return. When a marker and its following character end the value, as in
// "a#13x", the loop stops with "a\r" and adds no extra return.
QString expandLineBreaks(const QString &value) {
    const QLatin1String marker("#13");
    if (!value.contains(marker))
        return value;
    QString out;
    qsizetype pos = 0;
    while (pos < value.size()) {
        const qsizetype m = value.indexOf(marker, pos);
        if (m < 0) {
            out += value.mid(pos);
            out += QLatin1Char('\r');
            break;
        }
        out += value.mid(pos, m - pos);
        out += QLatin1Char('\r');
        pos = m + 4; // the marker and the one character after it
    }
    return out;
}

QString languageText(const QString &section, const QString &key) {
    const QString path = currentLanguagePath();
    if (path.isEmpty())
        return QStringLiteral("Error");
    // A key that is present with an empty value yields an empty text, not "Error".
    return expandLineBreaks(IniFile(path).readString(section, key, QStringLiteral("Error")));
}

QString fileReadErrorText(const QString &file, const QString &reason) {
    return languageText(QStringLiteral("Messages"), QStringLiteral("ErrorRead"), QStringLiteral("Soubor %1 nelze otevřít: %2"))
        .arg(file, reason);
}

QString missingFileText(const QString &file) {
    return languageText(QStringLiteral("Messages"), QStringLiteral("ErrorMissingFile"), QStringLiteral("Chybí soubor %1."))
        .arg(QDir::toNativeSeparators(file));
}

QString languageText(const QString &section, const QString &key, const QString &builtIn) {
    const QString path = currentLanguagePath();
    if (path.isEmpty())
        return builtIn;
    const IniFile ini(path);
    // hasKey and readString each reload the file, so one lookup reads it twice.
    if (!ini.hasKey(section, key))
        return builtIn;
    return expandLineBreaks(ini.readString(section, key));
}

// Any character from code 1 up to space counts as a blank. A quoted item runs to its closing
// quote. For example, 'a, "b,""c"" ",' yields "a", then 'b,"c" ', then an empty item for the final
// comma.
QStringList splitDelimitedText(const QString &text) {
    QStringList items;
    const auto blank = [&](qsizetype i) { return i < text.size() && text[i].unicode() > 0 && text[i].unicode() <= ' '; };
    qsizetype p = 0;
    while (blank(p))
        ++p;
    while (p < text.size()) {
        QString item;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < text.size()) {
                if (text[p] == QLatin1Char('"')) {
                    if (p + 1 < text.size() && text[p + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype from = p;
            while (p < text.size() && text[p].unicode() > ' ' && text[p] != QLatin1Char(','))
                ++p;
            item = text.mid(from, p - from);
        }
        items << item;
        while (blank(p))
            ++p;
        if (p < text.size() && text[p] == QLatin1Char(',')) {
            if (p + 1 == text.size())
                items << QString();
            do
                ++p;
            while (blank(p));
        }
    }
    return items;
}

// The key is split at the last dot, so the component may itself hold dots: "Form.List.Items[3]"
// gives component "Form.List", column false and index 3. The dot must not come first, a negative
// index is rejected, and out is left untouched on any failure.
bool parseIndexedKey(const QString &key, IndexedKey &out) {
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    const qsizetype open = key.indexOf(QLatin1Char('['), dot + 1);
    if (dot <= 0 || open < 0 || !key.endsWith(QLatin1Char(']')))
        return false;
    const QString word = key.mid(dot + 1, open - dot - 1).toLower();
    bool ok = false;
    const int index = key.mid(open + 1, key.size() - open - 2).toInt(&ok);
    if (!ok || index < 0)
        return false;
    if (word == QLatin1String("items"))
        out.column = false;
    else if (word == QLatin1String("columns") || word == QLatin1String("colums"))
        out.column = true;
    else
        return false;
    out.component = key.left(dot);
    out.index = index;
    return true;
}

// The extension is compared case-insensitively, so "X.LNG" gives "X".
QString languageItemName(const QString &fileName) {
    if (fileName.size() <= 4 || !fileName.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
        return QString();
    return fileName.left(fileName.size() - 4);
}

} // namespace velmora
