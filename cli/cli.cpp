/*
 * Parses a command's arguments into named options and positional file names, and sends a command's
 * results and errors to standard output and standard error. Options is built once per run from the
 * argument list. Its typed accessors convert a stored string only when asked, and turn a bad value
 * into UsageError. One file-wide switch, set by setUtf8Output, decides for every later writeLines
 * and writeText call whether text goes out as UTF-8 with LF or through the Windows-1250 encoder.
 * readProgram, writeProgram and writeResult turn file load or save failures into UsageError naming
 * the file.
 */
#include "cli/cli.h"

#include "common/codec.h"
#include "common/numbers.h"
#include "common/textfile.h"

#include <cstdio>

namespace velmora::cli {

namespace {
// Read by every output function; it stays false until setUtf8Output is called, so output is
// Windows-1250 by default.
bool g_utf8 = false;
}

std::map<QString, Command> &registry() {
    // A function-local static, so Registrar objects in other source files can insert into it
    // during static initialisation whatever order those files are initialised in.
    static std::map<QString, Command> r;
    return r;
}

Options::Options(const QStringList &args, const QStringList &flags) {
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // A bare "--" (size 2) is not an option and ends up in the positional list.
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            QString name = a.mid(2);
            const qsizetype eq = name.indexOf(QLatin1Char('='));
            // The "--name=value" form splits at the first "=", so "--prefix=a=b" stores "a=b"
            // under "prefix". This form is also taken for names listed as flags.
            if (eq >= 0) {
                values_[name.left(eq)] = name.mid(eq + 1);
                continue;
            }
            // A flag stores "1" only so that has() finds it.
            if (flags.contains(name)) {
                values_[name] = QStringLiteral("1");
                continue;
            }
            // Any other option consumes the next argument as its value, even one starting with
            // "--": "--prefix --x" stores "--x" under prefix.
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option --%1 needs a value").arg(name)};
            // A repeated option overwrites the earlier one, so the last occurrence wins.
            values_[name] = args[++i];
        } else if (a == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("option -o needs a file name")};
            values_[QStringLiteral("o")] = args[++i];
        } else {
            positional_.append(a);
        }
    }
}

// Parses first, then rejects every stored name outside flags and values; nothing is checked while
// parsing.
Options::Options(const QStringList &args, const QStringList &flags, const QStringList &values) : Options(args, flags) {
    allowOnly(flags + values);
}

void Options::allowOnly(const QStringList &known) const {
    // values_ is a std::map, so iteration is in name order and the alphabetically first unknown
    // name is the one reported.
    for (const auto &kv : values_)
        if (!known.contains(kv.first))
            throw UsageError{QStringLiteral("unknown option --%1").arg(kv.first)};
}

bool Options::has(const QString &name) const { return values_.count(name) != 0; }

QString Options::value(const QString &name, const QString &def) const {
    auto it = values_.find(name);
    return it == values_.end() ? def : it->second;
}

// def is returned only when the option is absent; a present but unparsable value throws and never
// falls back to def.
double Options::number(const QString &name, double def) const {
    if (!has(name))
        return def;
    double v;
    if (!tryParseFloatAnyMark(value(name), v))
        throw UsageError{QStringLiteral("--%1: '%2' is not a valid floating point value").arg(name, value(name))};
    return v;
}

int Options::integer(const QString &name, int def) const {
    if (!has(name))
        return def;
    int v;
    if (!tryParseInteger(value(name), v))
        throw UsageError{QStringLiteral("--%1: '%2' is not a valid integer value").arg(name, value(name))};
    return v;
}

// Unlike number, the result stays text as fieldNumberText shapes it; def is returned untouched, so
// callers can pass an input struct's own default field.
QString Options::fieldNumber(const QString &name, const QString &def) const {
    if (!has(name))
        return def;
    QString field;
    if (!fieldNumberText(value(name), field))
        throw UsageError{QStringLiteral("--%1: '%2' is not a valid floating point value").arg(name, value(name))};
    return field;
}

bool utf8Output() { return g_utf8; }
void setUtf8Output(bool on) { g_utf8 = on; }

void writeRaw(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// In UTF-8 mode every line, the last included, ends with a single LF; otherwise encodeLines builds
// the bytes and may fail on a character.
void writeLines(const QStringList &lines) {
    if (g_utf8) {
        QByteArray out;
        for (const QString &l : lines) {
            out += l.toUtf8();
            out += '\n';
        }
        writeRaw(out);
        return;
    }
    QByteArray out;
    const SaveResult r = encodeLines(lines, out);
    if (!r.ok)
        throw UsageError{QStringLiteral("output %1").arg(r.error)};
    writeRaw(out);
}

void writeText(const QString &text) {
    if (g_utf8) {
        QString t = text;
        // CR LF is collapsed to LF only in UTF-8 mode; the Windows-1250 path writes the text's
        // line ends as they are.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        writeRaw(t.toUtf8());
        return;
    }
    QByteArray out;
    // encodeCp1250 stores in bad the index of the first character it cannot encode, and the
    // message quotes that character.
    qsizetype bad = -1;
    if (!encodeCp1250(text, out, &bad))
        throw UsageError{QStringLiteral("output holds the character \"%1\", which Windows-1250 cannot store").arg(text.at(bad))};
    writeRaw(out);
}

void writeError(const QString &message) {
    // Always UTF-8, whatever g_utf8 says, so an error message can never itself fail to encode.
    const QByteArray b = message.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

QStringList readProgram(const QString &path) {
    const LoadResult r = loadTextFile(path);
    if (!r.ok)
        throw UsageError{QStringLiteral("%1: cannot read: %2").arg(path, r.error)};
    return r.lines;
}

void writeProgram(const QString &path, const QStringList &lines) {
    const SaveResult r = saveTextFile(path, lines);
    if (!r.ok)
        throw UsageError{QStringLiteral("%1: cannot write: %2").arg(path, r.error)};
}

// Without inPlace, path is not used and the lines go to standard output in the current output
// encoding.
void writeResult(const QString &path, const QStringList &lines, bool inPlace) {
    if (inPlace)
        writeProgram(path, lines);
    else
        writeLines(lines);
}

} // namespace velmora::cli
