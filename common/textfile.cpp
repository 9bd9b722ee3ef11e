/*
 * Reads and writes line-based text files held in Windows-1250 with CRLF line ends. On load, raw
 * bytes are split at CR, LF or CRLF. decodeLines decodes each line on its own, while
 * cp1250ToUtf8Crlf converts the whole file straight to UTF-8 and rewrites every line end as CRLF.
 * On save, encodeLines encodes each line and appends CRLF. saveBytesAtomically then writes the
 * bytes through QSaveFile, so a failed save leaves the old file in place. Failures come back as
 * the library's error string, plus the line and column of a character the code page cannot hold.
 */
#include "common/textfile.h"

#include "common/codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora {

// Each CR, LF or CRLF ends one line, and a CRLF pair counts once: "a\r\nb\n\nc" gives "a", "b",
// "", "c". A final terminator adds no empty line, and empty text gives an empty list.
QStringList splitLines(QStringView text) {
    QStringList lines;
    const qsizetype n = text.size();
    const QChar *d = text.data();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = d[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start).toString());
            // Skips the LF of a CRLF so the pair does not yield an extra empty line.
            if (c == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no terminator.
    if (start < n)
        lines.append(text.mid(start).toString());
    return lines;
}

// Every line, the last included, gets CRLF, so an empty list gives an empty string; the reserve
// counts each line's size plus 2.
QString joinLines(const QStringList &lines) {
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    QString out;
    out.reserve(total);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

// Splits Windows-1250 bytes into decoded lines, one line at a time, so that a long
// program is never held as one decoded text besides its lines.
static QStringList decodeLines(QByteArrayView bytes) {
    QStringList lines;
    const char *d = bytes.data();
    const qsizetype n = bytes.size();
    // Counts terminators with CRLF as one, so count + 1 also covers a last unterminated line.
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (d[i] == '\n' || (d[i] == '\r' && !(i + 1 < n && d[i + 1] == '\n')))
            ++count;
    lines.reserve(count + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            lines.append(decodeCp1250(bytes.sliced(start, i - start)));
            if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(decodeCp1250(bytes.sliced(start)));
    return lines;
}

// An open or read failure fills error and leaves ok unset; an empty file gives ok with no lines.
LoadResult loadTextFile(const QString &path) {
    LoadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    // readAll can return partial data, so the device's error decides.
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.lines = decodeLines(bytes);
    r.ok = true;
    return r;
}

// Works on bytes without building decoded lines, and gives every line end as CRLF.
QByteArray cp1250ToUtf8Crlf(QByteArrayView bytes) {
    // The UTF-8 form of every byte, made once from the codec itself.
    struct Table {
        // Up to 4 UTF-8 bytes per source byte; len holds how many are used.
        char seq[256][4];
        unsigned char len[256];
        Table() {
            for (int b = 0; b < 256; ++b) {
                const char c = char(b);
                const QByteArray u = decodeCp1250(QByteArrayView(&c, 1)).toUtf8();
                len[b] = static_cast<unsigned char>(u.size());
                for (int k = 0; k < u.size() && k < 4; ++k)
                    seq[b][k] = u[k];
            }
        }
    };
    // Built on the first call only; a function-local static is initialised once even across
    // threads.
    static const Table t;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    // The exact size first, so that a large program is not held in an oversized buffer.
    qsizetype size = 0;
    for (const unsigned char *q = p; q < end; ++q) {
        const unsigned char b = *q;
        if (b == '\n' || (b == '\r' && !(q + 1 < end && q[1] == '\n')))
            size += 2;
        else if (b == '\r')
            size += 0; // counted with its LF
        else
            size += t.len[b];
    }
    QByteArray out;
    out.resize(size);
    char *o = out.data();
    char *const base = o;
    while (p < end) {
        const unsigned char b = *p++;
        // Bytes below 0x80 are copied as they are, without the table.
        if (b < 0x80 && b != '\r' && b != '\n') {
            *o++ = char(b);
        } else if (b == '\r' || b == '\n') {
            // A CRLF collapses into one CRLF, matching the count above.
            if (b == '\r' && p < end && *p == '\n')
                ++p;
            *o++ = '\r';
            *o++ = '\n';
        } else {
            for (int k = 0; k < t.len[b]; ++k)
                *o++ = t.seq[b][k];
        }
    }
    Q_ASSERT(o - base == size);
    out.truncate(o - base);
    return out;
}

// On failure utf8 is left untouched, and error is filled only when given.
bool loadTextFileUtf8(const QString &path, QByteArray &utf8, QString *error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    utf8 = cp1250ToUtf8Crlf(bytes);
    return true;
}

SaveResult encodeLines(const QStringList &lines, QByteArray &out) {
    SaveResult r;
    qsizetype total = 0;
    for (const QString &l : lines)
        total += l.size() + 2;
    out.clear();
    out.reserve(total);
    QByteArray enc;
    for (int i = 0; i < lines.size(); ++i) {
        qsizetype bad = -1;
        if (!encodeCp1250(lines[i], enc, &bad)) {
            r.badLine = i;
            r.badColumn = int(bad);
            r.error = QStringLiteral("line %1 holds the character \"%2\" (U+%3), which the Windows-1250 code page cannot store")
                          .arg(i + 1)
                          .arg(lines[i].at(bad))
                          .arg(lines[i].at(bad).unicode(), 4, 16, QLatin1Char('0'));
            out.clear();
            return r;
        }
        out += enc;
        out += "\r\n";
    }
    r.ok = true;
    return r;
}

bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *error) {
    QSaveFile f(path);
    // Unbuffered, so that a write the disk takes only in part (full, or over a
    // size limit) is seen here; a buffered file would commit the part as a whole.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Repeats short writes until every byte is written.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = f.errorString();
            // Discards the temporary file so the target keeps its old contents.
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// An encoding failure returns before the file is touched; a write failure keeps the error text
// from saveBytesAtomically.
SaveResult saveTextFile(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    SaveResult r = encodeLines(lines, bytes);
    if (!r.ok)
        return r;
    if (!saveBytesAtomically(path, bytes, &r.error))
        r.ok = false;
    return r;
}

} // namespace velmora
