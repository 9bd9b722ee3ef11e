/*
 * Reads and rewrites INI-style text files line by line. Each call reloads the file through
 * loadTextFile, so it sees the file's current contents. Lookups find a section's header line and
 * the range up to the next header, then a key line inside that range. Names are compared trimmed
 * and case-insensitively. IniData::parse builds a model of sections and entries for the listing
 * calls, while single reads and writes work on the raw line list. Every write loads the lines,
 * edits them and saves the whole list back through store.
 */
#include "common/ini.h"

#include "common/textfile.h"

#include <QFileInfo>

namespace velmora {
namespace {

// iniValue cuts values longer than this many characters, after it strips quotes.
constexpr int kMaxValue = 2047;

// Only space and tab count as blanks, so other characters such as a carriage return stay part of
// names and values.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The result is a view into s, not a copy, so it is valid only while s's storage lives. For
// example, "  a b\t" gives "a b".
QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Section name of a line "[name]", or a null view.
bool sectionName(QStringView line, QStringView &name) {
    const QStringView t = trimmed(line);
    // A header needs "[" as its first non-blank character and a "]" somewhere after it. Text after
    // the first "]" is ignored, so "[Main] ; note" names "Main", and "[]" gives an empty name.
    if (t.size() < 2 || t.front() != u'[')
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    name = trimmed(t.mid(1, close - 1));
    return true;
}

// The line is split at the first "=", so a value may itself hold "=". The key is trimmed, but raw
// keeps its blanks for iniValue; "a = b=c" gives key "a" and raw " b=c".
bool keyOf(QStringView line, QStringView &key, QStringView &raw) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimmed(line.left(eq));
    raw = line.mid(eq + 1);
    return true;
}

// Names read from a file are trimmed, so a name asked for is compared trimmed too
// (a template tab's caption begins with a blank).
bool same(QStringView a, QStringView b) { return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0; }

// Line range [begin, end) of the body of the first section of that name; begin is the header line.
bool findSection(const QStringList &lines, const QString &section, int &header, int &end) {
    // Only the first section of a matching name counts, so reads and writes never see a later one
    // of the same name. On failure header stays -1 and end is left untouched.
    header = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QStringView name;
        if (sectionName(lines[i], name)) {
            // Once a match is found, the next header of any name closes it.
            if (header >= 0) {
                end = i;
                return true;
            }
            if (same(name, section))
                header = i;
        }
    }
    if (header < 0)
        return false;
    end = int(lines.size());
    return true;
}

int findKey(const QStringList &lines, int header, int end, const QString &key) {
    // The first matching key wins, so duplicate keys later in the section are shadowed. Lines
    // without "=" are skipped.
    for (int i = header + 1; i < end; ++i) {
        QStringView k, raw;
        if (keyOf(lines[i], k, raw) && same(k, key))
            return i;
    }
    return -1;
}

// Unlike trimmed, this removes only trailing blanks, and it returns a QString.
QString removeTrailingBlanks(const QString &s) {
    qsizetype e = s.size();
    while (e > 0 && isBlank(s[e - 1]))
        --e;
    return s.left(e);
}

} // namespace

// After trimming, one pair of matching surrounding quotes is dropped, either double or single, and
// mismatched quotes stay. For example, " 'x y' " gives "x y".
QString iniValue(QStringView raw) {
    QStringView v = trimmed(raw);
    if (v.size() >= 2 && ((v.front() == u'"' && v.back() == u'"') || (v.front() == u'\'' && v.back() == u'\'')))
        v = v.mid(1, v.size() - 2);
    if (v.size() > kMaxValue)
        v = v.left(kMaxValue);
    return v.toString();
}

IniData IniData::parse(const QStringList &lines) {
    IniData d;
    // cur points into d.sections and is reset after each append. Lines before the first header,
    // lines without "=" and lines with an empty key are dropped. Repeated section names stay as
    // separate sections.
    IniSection *cur = nullptr;
    for (const QString &line : lines) {
        QStringView name;
        if (sectionName(line, name)) {
            d.sections.append(IniSection{name.toString(), {}});
            cur = &d.sections.last();
            continue;
        }
        QStringView key, raw;
        if (cur && keyOf(line, key, raw) && !key.isEmpty())
            cur->entries.append(IniEntry{key.toString(), iniValue(raw)});
    }
    return d;
}

// The pointer goes into sections, so it lives only as long as this IniData.
const IniSection *IniData::section(const QString &name) const {
    for (const IniSection &s : sections)
        if (same(s.name, name))
            return &s;
    return nullptr;
}

// Accepts an optional sign, then decimal digits, or hex digits after "$" or "0x". Hex is read as
// unsigned 32 bits and reinterpreted, then the sign is applied: "-$10" gives -16 and "$FFFFFFFF"
// gives -1. A bare "0x" falls through to decimal and fails. value is untouched on failure.
bool parseIniInteger(QStringView text, int &value) {
    QStringView t = trimmed(text);
    bool neg = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        neg = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return false;
    int base = 10;
    if (t.front() == u'$') {
        base = 16;
        t = t.mid(1);
    } else if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')) {
        base = 16;
        t = t.mid(2);
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    // toLongLong accepts a sign of its own, so this check rejects forms such as "--5" or "$-1".
    if (!ok || t.front() == u'-' || t.front() == u'+')
        return false;
    const qlonglong s = neg ? -v : v;
    // Decimal is range-checked after the sign is applied, so "-2147483648" passes. Hex is checked
    // on its magnitude alone.
    if (base == 10 ? (s < INT_MIN || s > INT_MAX) : (v > 0xFFFFFFFFLL))
        return false;
    value = base == 16 ? int(quint32(v)) * (neg ? -1 : 1) : int(s);
    return true;
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

// A file that fails to load reads as no lines, so lookups return their defaults.
QStringList IniFile::lines() const {
    LoadResult r = loadTextFile(path_);
    return r.ok ? r.lines : QStringList();
}

IniData IniFile::read() const { return IniData::parse(lines()); }

// A missing key returns def with trailing blanks removed. A key that is present but empty returns
// an empty string, not def.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
    const QStringList ls = lines();
    int header, end;
    if (findSection(ls, section, header, end)) {
        const int k = findKey(ls, header, end, key);
        if (k >= 0) {
            QStringView kk, raw;
            keyOf(ls[k], kk, raw);
            return iniValue(raw);
        }
    }
    return removeTrailingBlanks(def);
}

// This tells a key with an empty value apart from a missing key, which readString cannot do.
bool IniFile::hasKey(const QString &section, const QString &key) const {
    const QStringList ls = lines();
    int header, end;
    return findSection(ls, section, header, end) && findKey(ls, header, end, key) >= 0;
}

// A missing key reads as an empty string, which fails to parse, so a missing key and a non-numeric
// value both give def.
int IniFile::readInteger(const QString &section, const QString &key, int def) const {
    const QString s = readString(section, key);
    int v;
    return parseIniInteger(s, v) ? v : def;
}

// Any non-zero integer counts as true, and a value such as "true" yields def.
bool IniFile::readBool(const QString &section, const QString &key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

// Keeps the first spelling of each name and drops later case-insensitive duplicates.
QStringList IniFile::sections() const {
    QStringList out;
    for (const IniSection &s : read().sections) {
        bool dup = false;
        for (const QString &o : out)
            dup = dup || same(o, s.name);
        if (!dup)
            out.append(s.name);
    }
    return out;
}

// Lists the entries of only the first section of that name, in file order, with duplicate keys
// included.
QStringList IniFile::keys(const QString &section) const {
    QStringList out;
    const IniData data = read(); // the section points into it
    if (const IniSection *s = data.section(section))
        for (const IniEntry &e : s->entries)
            out.append(e.key);
    return out;
}

// error_ is set only on failure and is not cleared on success.
bool IniFile::store(const QStringList &ls) {
    const SaveResult r = saveTextFile(path_, ls);
    if (!r.ok)
        error_ = r.error;
    return r.ok;
}

// Each pair looks the section up again because earlier pairs may have added it or shifted lines,
// and the file is saved once at the end. Keys are trimmed but values are written as given, so
// surrounding quotes or blanks change when iniValue reads them back.
bool IniFile::writeSection(const QString &section, const QList<QPair<QString, QString>> &values) {
    QStringList ls = lines();
    for (const auto &kv : values) {
        int header, end;
        const QString line = trimmed(kv.first).toString() + QLatin1Char('=') + kv.second;
        // A missing section is appended at the end of the file, with a blank separator line first
        // when the last line is not blank.
        if (!findSection(ls, section, header, end)) {
            if (!ls.isEmpty() && !ls.last().trimmed().isEmpty())
                ls.append(QString());
            ls.append(QLatin1Char('[') + trimmed(section).toString() + QLatin1Char(']'));
            ls.append(line);
            continue;
        }
        const int k = findKey(ls, header, end, kv.first);
        if (k >= 0) {
            // The whole line is replaced, so anything else written on it is lost.
            ls[k] = line;
        } else {
            // Trailing blank lines stay between the section and the next header. For example, with
            // header 0, "a=1", "" and the next header at 3, end is 3, at steps back to 2, and the
            // new line goes in at 2.
            int at = end; // after the last non-empty line of the section
            while (at > header + 1 && ls[at - 1].trimmed().isEmpty())
                --at;
            ls.insert(at, line);
        }
    }
    return store(ls);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    return writeSection(section, {{key, value}});
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes the header and every line up to the next header, trailing blanks included. A missing
// section counts as success and leaves the file unwritten.
bool IniFile::eraseSection(const QString &section) {
    QStringList ls = lines();
    int header, end;
    if (!findSection(ls, section, header, end))
        return true;
    ls.erase(ls.begin() + header, ls.begin() + end);
    return store(ls);
}

// Removes only the first matching key line. When there is nothing to delete, it returns true
// without saving.
bool IniFile::deleteKey(const QString &section, const QString &key) {
    QStringList ls = lines();
    int header, end;
    if (!findSection(ls, section, header, end))
        return true;
    const int k = findKey(ls, header, end, key);
    if (k < 0)
        return true;
    ls.removeAt(k);
    return store(ls);
}

} // namespace velmora
