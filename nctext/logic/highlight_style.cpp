/*
 * Builds the attribute set the editor uses for each token class of a syntax: display names first,
 * then default colours and font flags, and for ISO and ISO2 colours taken from the setup INI file.
 * configuredSyntaxStyle starts from defaultSyntaxStyle, so anything the file does not set keeps
 * its default. htmlColour writes a colour as an upper-case "#RRGGBB" string.
 */
#include "nctext/logic/highlight_style.h"

#include "common/ini.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"

namespace velmora {
namespace {

// Splits 0xRRGGBB into channels: 0x800080 gives red 128, green 0, blue 128.
ColorValue rgb(quint32 hex) { return colorFromRgb(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF)); }

// Every font flag is overwritten, so a later call for the same class replaces bold, italic and
// underline as well as the colour.
void set(SyntaxStyle &s, TokenClass c, quint32 hexRgb, bool bold = false, bool italic = false, bool underline = false) {
    TextAttribute &a = s[c];
    a.hasColour = true;
    a.colour = rgb(hexRgb);
    a.bold = bold;
    a.italic = italic;
    a.underline = underline;
}

} // namespace

QString syntaxName(Syntax syntax) {
    switch (syntax) {
    case Syntax::ISO: return QStringLiteral("ISO");
    case Syntax::ISO2: return QStringLiteral("ISO2");
    case Syntax::Dialog: return QStringLiteral("Heidenhain Dialog");
    case Syntax::None: break;
    }
    return QString();
}

SyntaxStyle defaultSyntaxStyle(Syntax syntax) {
    SyntaxStyle s;
    s[TokenClass::Plain].name = QStringLiteral("Default");
    s[TokenClass::Comment].name = QStringLiteral("Comment");
    s[TokenClass::Identifier].name = QStringLiteral("Identifier");
    s[TokenClass::Key].name = QStringLiteral("Reserved Word");
    s[TokenClass::SecondKey].name = QStringLiteral("Second Reserved Word");
    s[TokenClass::Number].name = QStringLiteral("Number");
    s[TokenClass::Space].name = QStringLiteral("Space");
    s[TokenClass::String].name = QStringLiteral("String");
    s[TokenClass::Symbol].name = QStringLiteral("Symbol");
    s[TokenClass::Program].name = QStringLiteral("Propgramy a podrogramy");
    // A document without colouring gets only the names, and no colour is set for any class.
    if (syntax == Syntax::None)
        return s;

    set(s, TokenClass::Comment, 0x008000, false, true);
    set(s, TokenClass::Key, 0x000000, true);
    set(s, TokenClass::SecondKey, 0x0000FF, true);
    set(s, TokenClass::Number, 0x800000);
    // Plain never gets a colour; ISO2 leaves String and Symbol without one, and Dialog leaves
    // Program without one.
    switch (syntax) {
    case Syntax::ISO:
        set(s, TokenClass::Identifier, 0x000000);
        set(s, TokenClass::Space, 0xFF0000);
        set(s, TokenClass::String, 0x800080, true);
        set(s, TokenClass::Symbol, 0x808000);
        set(s, TokenClass::Program, 0x0000FF, true, false, true);
        break;
    case Syntax::ISO2:
        set(s, TokenClass::Identifier, 0x808000);
        set(s, TokenClass::Space, 0xFF00FF);
        set(s, TokenClass::Program, 0x0000FF, true, false, true);
        break;
    case Syntax::Dialog:
        set(s, TokenClass::Identifier, 0x008080, true);
        set(s, TokenClass::Space, 0xFF0000);
        set(s, TokenClass::String, 0x00FF00);
        s[TokenClass::Program].name.clear(); // the Dialog highlighter has no Program attribute
        break;
    case Syntax::None:
        break;
    }
    return s;
}

SyntaxStyle configuredSyntaxStyle(Syntax syntax) {
    SyntaxStyle s = defaultSyntaxStyle(syntax);
    // Only ISO and ISO2 read the file; Dialog and None keep their defaults.
    if (syntax != Syntax::ISO && syntax != Syntax::ISO2)
        return s;
    using namespace setupini;
    // Both sections have the same keys.
    const QString section = syntax == Syntax::ISO ? color::G.sectionName() : color2::G.sectionName();
    const IniFile file(setupIniPath());
    const struct {
        const char *key;
        TokenClass cls;
    } keys[] = {{color2::G.key, TokenClass::Key},      {color2::M.key, TokenClass::SecondKey},
                {color2::Komentar.key, TokenClass::Comment}, {color2::FS.key, TokenClass::Space},
                {color2::Souradnice.key, TokenClass::Number}, {color2::Bloky.key, TokenClass::Identifier}};
    // The file is read again on each call, so edits show the next time a style is built.
    const IniData data = file.read();
    const IniSection *sec = data.section(section);
    if (!sec)
        return s;
    // For each of the six names, the first entry that matches case-insensitively decides. A value
    // that does not parse leaves the default and still ends the search, and only the colour
    // changes, never the font flags.
    for (const auto &k : keys) {
        for (const IniEntry &e : sec->entries) {
            if (e.key.compare(QLatin1String(k.key), Qt::CaseInsensitive) != 0)
                continue;
            ColorValue v;
            if (colorFromString(e.value, v)) {
                s[k.cls].hasColour = true;
                s[k.cls].colour = plainColour(v);
            }
            break; // the first key of a name counts
        }
    }
    return s;
}

QString htmlColour(ColorValue value) {
    value = plainColour(value);
    // Each channel becomes two zero-padded hex digits, then upper case: red 128, green 0, blue 255
    // gives "#8000FF".
    return QStringLiteral("#%1%2%3")
        .arg(colorRed(value), 2, 16, QLatin1Char('0'))
        .arg(colorGreen(value), 2, 16, QLatin1Char('0'))
        .arg(colorBlue(value), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace velmora
