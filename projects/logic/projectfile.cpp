/*
 * Reads and writes project files: a list of tagged values holding a header (a tag text and the
 * four texts of the project info), then a list of nodes, each a level, a text and a picture
 * number. Reader walks the bytes with a bounds check at each step and keeps the first error and
 * the offset where it stood. putInteger and putText write each value in its narrowest form, in the
 * layout decodeProjectFile reads back. readProjectFile limits the file size before decoding, and
 * writeProjectFile saves through saveBytesAtomically.
 */
#include "projects/logic/projectfile.h"

#include "common/codec.h"
#include "common/textfile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace velmora {

namespace {

enum Tag : quint8 {
    kListEnd = 0x00,
    kListStart = 0x01,
    kInt8 = 0x02,
    kInt16 = 0x03,
    kInt32 = 0x04,
    kShortAscii = 0x06,
    kLongAscii = 0x0C,
    kUtf8 = 0x14,
};

// Reads tagged values from the front of the bytes; each step checks what is left.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : b_(bytes) {}

    qsizetype offset() const { return pos_; }
    QString error() const { return error_; }
    bool failed() const { return !error_.isEmpty(); }

    // Only looks: pos_ moves just when expect, integer or text succeed, so offset() after a
    // failure points at the value that failed.
    bool peekTag(quint8 &tag) {
        if (pos_ >= b_.size())
            return fail(QStringLiteral("the file ends where a value should follow"));
        tag = quint8(b_[pos_]);
        return true;
    }

    bool expect(quint8 tag, const char *what) {
        quint8 t = 0;
        if (!peekTag(t))
            return false;
        if (t != tag)
            return fail(QStringLiteral("%1 expected, value tag 0x%2 found").arg(QLatin1String(what)).arg(t, 2, 16, QLatin1Char('0')));
        ++pos_;
        return true;
    }

    // Integers are signed little-endian in 1, 2 or 4 bytes after their tag; an 8-bit tag followed
    // by 0xFF gives -1.
    bool integer(int &value) {
        quint8 t = 0;
        if (!peekTag(t))
            return false;
        int width = 0;
        switch (t) {
        case kInt8: width = 1; break;
        case kInt16: width = 2; break;
        case kInt32: width = 4; break;
        default:
            return fail(QStringLiteral("an integer expected, value tag 0x%1 found").arg(t, 2, 16, QLatin1Char('0')));
        }
        // The check counts the bytes after the tag, so a file ending one byte into a 16-bit
        // integer fails here before any read.
        if (b_.size() - pos_ - 1 < width)
            return fail(QStringLiteral("the file ends inside an integer"));
        const char *p = b_.data() + pos_ + 1;
        switch (width) {
        case 1: value = qint8(*p); break;
        case 2: value = qFromLittleEndian<qint16>(p); break;
        default: value = qFromLittleEndian<qint32>(p); break;
        }
        pos_ += 1 + width;
        return true;
    }

    // A short ASCII text has a one-byte length; a long ASCII or UTF-8 text has a signed 32-bit
    // little-endian length, and a negative one is refused.
    bool text(QString &value) {
        quint8 t = 0;
        if (!peekTag(t))
            return false;
        qsizetype at = pos_ + 1;
        qint64 length = 0;
        if (t == kShortAscii) {
            if (at >= b_.size())
                return fail(QStringLiteral("the file ends inside a text length"));
            length = quint8(b_[at]);
            at += 1;
        } else if (t == kLongAscii || t == kUtf8) {
            if (b_.size() - at < 4)
                return fail(QStringLiteral("the file ends inside a text length"));
            length = qFromLittleEndian<qint32>(b_.data() + at);
            at += 4;
            if (length < 0)
                return fail(QStringLiteral("a text of negative length %1").arg(length));
        } else {
            return fail(QStringLiteral("a text expected, value tag 0x%1 found").arg(t, 2, 16, QLatin1Char('0')));
        }
        // The length is checked against what the file holds before anything is allocated.
        if (length > b_.size() - at)
            return fail(QStringLiteral("a text of %1 bytes where %2 remain").arg(length).arg(b_.size() - at));
        const QByteArrayView raw = b_.sliced(at, qsizetype(length));
        // Bytes beyond ASCII in an ASCII text are read in the 8-bit code page.
        value = t == kUtf8 ? QString::fromUtf8(raw) : decodeCp1250(raw);
        pos_ = at + qsizetype(length);
        return true;
    }

    // Only the first message is kept, so the generic failures of later steps never hide the cause.
    bool fail(const QString &why) {
        if (error_.isEmpty())
            error_ = why;
        return false;
    }

private:
    QByteArrayView b_;
    qsizetype pos_ = 0;
    QString error_;
};

// Picks the narrowest form that holds the value: 100 takes one byte, 200 takes two because it
// exceeds 127, and 70000 takes four.
void putInteger(QByteArray &out, int v) {
    char buf[4];
    if (v >= -128 && v <= 127) {
        out.append(char(kInt8));
        out.append(char(qint8(v)));
    } else if (v >= -32768 && v <= 32767) {
        out.append(char(kInt16));
        qToLittleEndian<qint16>(qint16(v), buf);
        out.append(buf, 2);
    } else {
        out.append(char(kInt32));
        qToLittleEndian<qint32>(qint32(v), buf);
        out.append(buf, 4);
    }
}

void putLength32(QByteArray &out, qsizetype n) {
    char buf[4];
    qToLittleEndian<qint32>(qint32(n), buf);
    out.append(buf, 4);
}

// A text made only of characters below 0x80 is stored as single bytes, with a one-byte length up
// to 255 bytes and a four-byte length above; any other text is stored as UTF-8 with a four-byte
// length. "abc" becomes the short tag, 3, then its three bytes.
void putText(QByteArray &out, const QString &text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        const QByteArray bytes = text.toLatin1();
        if (bytes.size() <= 255) {
            out.append(char(kShortAscii));
            out.append(char(quint8(bytes.size())));
        } else {
            out.append(char(kLongAscii));
            putLength32(out, bytes.size());
        }
        out.append(bytes);
    } else {
        const QByteArray bytes = text.toUtf8();
        out.append(char(kUtf8));
        putLength32(out, bytes.size());
        out.append(bytes);
    }
}

} // namespace

QString notAProjectText() { return QStringLiteral("Soubor nemí projekt pro Velmora"); }

// The first node is always at depth 0; each later node sits between 0 and one below the previous
// node. Levels 0, 3, -2 give depths 0, 1, 0.
int projectNodeDepth(int fileLevel, int previousDepth) {
    if (previousDepth < 0)
        return 0;
    return std::clamp(fileLevel, 0, previousDepth + 1);
}

ProjectReadResult decodeProjectFile(QByteArrayView bytes) {
    ProjectReadResult r;
    Reader in(bytes);
    // On failure the result keeps the reader's first error, its offset and the nodes read so far.
    const auto stop = [&] {
        r.errorOffset = in.offset();
        r.error = in.error();
        return r;
    };
    QString tag;
    if (!in.expect(kListStart, "a list start") || !in.text(tag))
        return stop();
    QString *fields[] = {&r.info.name, &r.info.filePath, &r.info.created, &r.info.lastSaved};
    for (QString *f : fields)
        if (!in.text(*f))
            return stop();
    if (!in.expect(kListEnd, "the end of the header list"))
        return stop();
    // Set once the header is complete, so a caller can tell a damaged node list from a file that
    // is no project at all.
    r.headerRead = true;
    if (!in.expect(kListStart, "the start of the node list"))
        return stop();
    int depth = -1;
    for (;;) {
        quint8 t = 0;
        if (!in.peekTag(t))
            return stop();
        if (t == kListEnd)
            break;
        ProjectNode n;
        if (!in.integer(n.level) || !in.text(n.text) || !in.integer(n.picture))
            return stop();
        depth = projectNodeDepth(n.level, depth);
        // Depth and node count are capped while reading, so a crafted file cannot build an
        // unbounded tree.
        if (depth >= kMaxProjectDepth) {
            in.fail(QStringLiteral("nodes nested deeper than %1 levels").arg(kMaxProjectDepth));
            return stop();
        }
        if (r.nodes.size() >= kMaxProjectNodes) {
            in.fail(QStringLiteral("more than %1 nodes").arg(kMaxProjectNodes));
            return stop();
        }
        r.nodes.append(std::move(n));
    }
    // The loop stopped on this very tag, so this step only moves past it and cannot fail.
    in.expect(kListEnd, "the end of the node list");
    // What follows the node list is not read.
    r.ok = true;
    return r;
}

ProjectReadResult readProjectFile(const QString &path) {
    QFile f(path);
    ProjectReadResult r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    // An oversized file is refused before reading, from its reported size.
    if (f.size() > kMaxProjectFileSize) {
        r.error = QStringLiteral("the file has %1 bytes, more than a project file may hold").arg(f.size());
        return r;
    }
    // One byte more than the limit is read, so a file that grew after size() was checked is still
    // refused.
    const QByteArray bytes = f.read(kMaxProjectFileSize + 1);
    if (bytes.size() > kMaxProjectFileSize) {
        r.error = QStringLiteral("the file holds more than a project file may hold");
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    return decodeProjectFile(bytes);
}

QByteArray encodeProjectFile(const ProjectInfo &info, const QList<ProjectNode> &nodes) {
    QByteArray out;
    out.append(char(kListStart));
    putText(out, QString::fromLatin1(kProjectFileTag));
    for (const QString *f : {&info.name, &info.filePath, &info.created, &info.lastSaved})
        putText(out, *f);
    out.append(char(kListEnd));
    out.append(char(kListStart));
    for (const ProjectNode &n : nodes) {
        putInteger(out, n.level);
        putText(out, n.text);
        putInteger(out, n.picture);
    }
    out.append(char(kListEnd));
    return out;
}

bool writeProjectFile(const QString &path, const ProjectInfo &info, const QList<ProjectNode> &nodes, QString *error) {
    return saveBytesAtomically(path, encodeProjectFile(info, nodes), error);
}

QString withProjectExtension(const QString &path) {
    // Both separators count, and a dot only marks an extension when it comes after the last one:
    // "x/prog.nc" gives "x/prog.prj", and "a.b/prog" gives "a.b/prog.prj".
    const qsizetype folderEnd = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > folderEnd ? path.left(dot) : path;
    return stem + QStringLiteral(".prj");
}

QString projectTimeText(const QDateTime &time, const QLocale &locale) {
    // A short date format such as "d.M.yy" becomes "d.M.yyyy".
    QString date = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year is written with all four digits.
    if (!date.contains(QLatin1String("yyyy")))
        date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The time without the zone that a long format may add.
    QString clock = locale.timeFormat(QLocale::LongFormat);
    // Every 't', Qt's time-zone letter, is removed and the spaces it leaves trimmed, so "HH:mm:ss
    // t" becomes "HH:mm:ss".
    clock.remove(QLatin1Char('t'));
    clock = clock.trimmed();
    return locale.toString(time.date(), date) + QLatin1Char(' ') + locale.toString(time.time(), clock);
}

} // namespace velmora
