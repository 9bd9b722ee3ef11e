// velmora-cli simulate: runs the simulator on a program and prints what its window would show.
#include "cli/cli.h"

#include "common/colour.h"
#include "common/numbers.h"
#include "simulator/logic/interpreter.h"
#include "simulator/logic/simsettings.h"
#include "simulator/picture/picture.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace velmora::cli {
namespace {

using namespace velmora::sim;

// One message box the simulator raised: the block's line, its kind and its text.
struct Event {
    int line;
    MessageKind kind;
    QString text;
};

// This collects messages in the order they come instead of showing them; that order becomes the
// JSON "events" array.
class EventList final : public SimMessages {
public:
    void show(MessageKind kind, int line, const QString &text) override { events.push_back({line, kind, text}); }
    std::vector<Event> events;
};

// This answers the simulator's stop-mark query from the lines given with --stop-at. A set
// collapses duplicates.
class StopMarks final : public RunHooks {
public:
    std::set<int> lines;
    bool stopMarkAt(int line) override { return lines.count(line) != 0; }
};

// A JSON document written into one buffer and flushed to standard output in large pieces.
class Json {
public:
    // Whatever is still buffered is written when j goes out of scope at the end of runSimulate.
    ~Json() { flush(); }
    Json &raw(const char *s) {
        out_ += s;
        return *this;
    }
    Json &raw(char c) {
        out_ += c;
        return *this;
    }
    // JSON has no NaN or Infinity, so those become null. std::to_chars writes the shortest text
    // that reads back to the same double, which fits in 32 bytes.
    Json &number(double v) {
        if (!std::isfinite(v))
            return raw("null");
        // -0.0 compares equal to 0, so assigning 0 drops the sign.
        if (v == 0)
            v = 0; // no "-0"
        char buf[32];
        out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        return *this;
    }
    // The float overload prints the shortest float text, so 0.1f gives "0.1" and not the digits of
    // its double widening.
    Json &number(float v) {
        if (!std::isfinite(v))
            return raw("null");
        if (v == 0)
            v = 0;
        char buf[32];
        out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        return *this;
    }
    // 24 bytes hold any long long, 20 characters at most with the sign.
    Json &integer(long long v) {
        char buf[24];
        out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, v).ptr - buf));
        return *this;
    }
    // The string is escaped byte by byte in UTF-8. Bytes of multibyte characters are at least 0x80
    // once cast to unsigned, so they are copied unchanged.
    Json &string(const QString &s) {
        out_ += '"';
        const QByteArray u = s.toUtf8();
        for (const char c : u) {
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
                    out_ += buf;
                } else {
                    out_ += c;
                }
            }
        }
        out_ += '"';
        // Flushing is checked only at the end of strings and segments, so the buffer can grow a
        // little past 1 MiB.
        maybeFlush();
        return *this;
    }
    // The buffer is written out once it holds more than 1 MiB, which keeps large segment lists
    // from being held whole.
    void maybeFlush() {
        if (out_.size() > (1 << 20))
            flush();
    }
    // This writes the buffer to standard output and empties it.
    void flush() {
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        out_.clear();
    }

private:
    std::string out_;
};

// This writes one segment as an object: line, kind, colour text, tool, rotation, an array of
// [x,y,z] points, and "hint" holding two texts or nothing.
void writeSegment(Json &j, const SegmentStore &store, const Segment &seg) {
    j.raw("{\"line\":").integer(seg.line).raw(",\"kind\":").integer(seg.kind).raw(",\"colour\":");
    j.string(colorToString(seg.colour)).raw(",\"tool\":").integer(seg.tool).raw(",\"rotation\":").number(seg.rotation);
    j.raw(",\"points\":[");
    // The segment's seg.count points are read from the store.
    const Point3f *p = store.points(seg);
    for (int i = 0; i < seg.count; ++i) {
        if (i)
            j.raw(',');
        j.raw('[').number(p[i].x).raw(',').number(p[i].y).raw(',').number(p[i].z).raw(']');
    }
    j.raw("],\"hint\":[");
    // Only segments with a hint get the two texts (indices 0 and 1); the others get an empty
    // array.
    if (store.hasHint(seg))
        j.string(store.hintText(seg, 0)).raw(',').string(store.hintText(seg, 1));
    j.raw("]}");
    j.maybeFlush();
}

// Any kind other than Error and Info is named "message".
const char *kindName(MessageKind k) {
    switch (k) {
    case MessageKind::Error: return "error";
    case MessageKind::Info: return "info";
    default: return "message";
    }
}

// A decimal option as the settings field would hold it: "," as the decimal mark.
QString fieldText(const Options &opts, const QString &name, const QString &def, bool mayBeEmpty) {
    // An absent option returns the default unchanged, as read from Simdra.ini.
    if (!opts.has(name))
        return def;
    QString text = opts.value(name).trimmed();
    // This lets "--a-diameter ''" mean an empty diameter, like its default.
    if (text.isEmpty() && mayBeEmpty)
        return text;
    double v;
    if (!tryParseFloatAnyMark(text, v))
        throw UsageError{QStringLiteral("--%1: '%2' is not a valid floating point value").arg(name, text)};
    // After the value is checked with either mark, "12.5" becomes "12,5", the form the settings
    // field holds.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

// This parses the trimmed value as a whole number. A negative number or non-number is refused; 0
// is allowed.
long long positiveCount(const Options &opts, const QString &name, long long def) {
    if (!opts.has(name))
        return def;
    bool ok = false;
    const long long v = opts.value(name).trimmed().toLongLong(&ok);
    if (!ok || v < 0)
        throw UsageError{QStringLiteral("--%1: '%2' is not a count of 0 or more").arg(name, opts.value(name))};
    return v;
}

int runSimulate(const QStringList &args) {
    // run and summary are switches; the rest take a value.
    const Options opts(args, {"run", "summary"},
                       {"steps", "caret", "stop-at", "rapid", "tool-change", "a-diameter", "max-blocks", "picture"});
    if (opts.positional().size() != 1)
        throw UsageError{QStringLiteral("simulate: give exactly one program file")};

    // Both are read from the same ini file. The window settings give colours and background; the
    // dialog settings give the rapid and tool-change defaults.
    const SimdraSettings window = SimdraSettings::forWindow(simdraIniPath());
    const SimdraSettings dialog = SimdraSettings::forDialog(simdraIniPath());
    const QString rapid = fieldText(opts, QStringLiteral("rapid"), dialog.rapidMachine, false);
    const QString toolChange = fieldText(opts, QStringLiteral("tool-change"), dialog.toolChange, false);
    const QString diameter = fieldText(opts, QStringLiteral("a-diameter"), QString(), true);
    const long long steps = positiveCount(opts, QStringLiteral("steps"), 0);
    // This caps a continuous run so a program that jumps back forever still ends.
    const long long maxBlocks = positiveCount(opts, QStringLiteral("max-blocks"), 10000000);

    const QString path = opts.positional().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("%1: cannot read: %2").arg(path, file.errorString())};
    QByteArray bytes = file.readAll();
    // This catches a failure during readAll, which open alone does not show.
    if (file.error() != QFileDevice::NoError)
        throw UsageError{QStringLiteral("%1: cannot read: %2").arg(path, file.errorString())};
    // The size limit is checked before the bytes are handed to TextProgram.
    if (!TextProgram::fits(bytes))
        throw UsageError{QStringLiteral("%1: a program of 4 GiB or more cannot be simulated").arg(path)};
    file.close();
    const TextProgram read(std::move(bytes));
    // The editor shows an empty program as one empty line.
    const StringListProgram empty{QStringList{QString()}};
    // Both branches are cast to the common base so the conditional has one type. An empty file is
    // simulated as one empty line.
    const ProgramText &program = read.lineCount() > 0 ? static_cast<const ProgramText &>(read) : empty;
    const int count = program.lineCount();

    // positiveCount accepts 0, so caret < 1 is still needed. The check uses the line count after
    // the empty-program substitution, so an empty file accepts only 1.
    const long long caret = positiveCount(opts, QStringLiteral("caret"), 1);
    if (caret < 1 || caret > count)
        throw UsageError{QStringLiteral("--caret: line %1 is not in the program (1 to %2)").arg(caret).arg(count)};
    StopMarks marks;
    if (opts.has(QStringLiteral("stop-at"))) {
        // Empty parts are skipped, so "3,,7," gives marks on 3 and 7. Lines past the end of the
        // program are accepted.
        for (const QString &part : opts.value(QStringLiteral("stop-at")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int line = part.trimmed().toInt(&ok);
            if (!ok || line < 1)
                throw UsageError{QStringLiteral("--stop-at: '%1' is not a line number").arg(part)};
            marks.lines.insert(line);
        }
    }

    SimModule module;
    EventList events;
    // The simulation runs over module and program and reports its messages to events.
    Simulation sim(module, program, &events);
    sim.rapidText = rapid;
    sim.toolChangeText = toolChange;
    sim.aDiameterText = diameter;
    sim.rapidColour = window.rapid;
    sim.noneCompColour = window.noneComp;
    sim.leftCompColour = window.leftComp;
    sim.rightCompColour = window.rightComp;
    // The texts and colours are set before reset() and the caret after it. Then single steps come
    // first and the continuous run last, in the order the help describes.
    sim.reset();
    sim.setCaret(int(caret));
    for (long long i = 0; i < steps; ++i)
        sim.step();
    if (opts.has(QStringLiteral("run")))
        sim.run(&marks, maxBlocks);

    if (opts.has(QStringLiteral("picture"))) {
        // The path as the window shows it after a reset: its camera, background and visibility.
        const QString out = opts.value(QStringLiteral("picture"));
        // A default Camera at a fixed 1280 x 960 gives the view the window has after a reset.
        const QImage image = drawScene(sim, Camera(), QSize(1280, 960), window.background);
        if (!image.save(out, "PNG"))
            throw UsageError{QStringLiteral("%1: the picture cannot be written").arg(out)};
    }

    // This is the final position after all steps and the run.
    const TSouradnice &c = sim.state().c;
    Json j;
    j.raw("{\"caret\":").integer(sim.caret());
    j.raw(",\"position\":{\"x\":").number(c.X).raw(",\"y\":").number(c.Y).raw(",\"z\":").number(c.Z).raw('}');
    j.raw(",\"time\":").number(sim.totalTime());
    j.raw(",\"tool_change_time\":").number(sim.toolChangeTotal());
    j.raw(",\"tools\":").integer(sim.state().toolCounter);
    j.raw(",\n\"events\":[");
    bool first = true;
    for (const Event &e : events.events) {
        // Each event starts on its own line; only the first has no comma in front of it.
        j.raw(first ? "\n" : ",\n");
        first = false;
        j.raw("{\"line\":").integer(e.line).raw(",\"kind\":\"").raw(kindName(e.kind)).raw("\",\"text\":").string(e.text).raw('}');
    }
    j.raw("]");
    const SegmentStore &store = sim.segments();
    // --summary replaces the segment array with its size, which keeps the output short for long
    // paths.
    if (opts.has(QStringLiteral("summary"))) {
        j.raw(",\n\"segment_count\":").integer(qint64(store.size()));
    } else {
        j.raw(",\n\"segments\":[");
        for (size_t i = 0; i < store.size(); ++i) {
            j.raw(i ? ",\n" : "\n");
            writeSegment(j, store, store[i]);
        }
        j.raw("]");
    }
    j.raw(",\n\"box\":");
    // There is no box when the program defined no workpiece, and the key is then null.
    if (const auto &box = sim.box()) {
        j.raw("{\"min\":[").number(box->min[0]).raw(',').number(box->min[1]).raw(',').number(box->min[2]);
        j.raw("],\"max\":[").number(box->max[0]).raw(',').number(box->max[1]).raw(',').number(box->max[2]).raw("]}");
    } else {
        j.raw("null");
    }
    j.raw(",\n\"q\":{");
    first = true;
    // Only the Q parameters the run wrote are listed. JSON keys must be strings, so Q5 comes out
    // as "5":value.
    for (int n = 0; n < 256; ++n)
        if (sim.qWritten().test(size_t(n))) {
            if (!first)
                j.raw(',');
            first = false;
            j.raw('"').integer(n).raw("\":").number(module.q[size_t(n)]);
        }
    // This closes the "q" object and the top-level object. The destructor of j then flushes the
    // rest.
    j.raw("}}\n");
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "simulate", "simulate a Heidenhain ISO program and print the path, times and messages as JSON",
    "velmora-cli simulate [--run | --steps N] [--caret L] [--stop-at L,L...] [--rapid V]\n"
    "                     [--tool-change T] [--a-diameter D] [--summary] [--max-blocks N]\n"
    "                     [--picture FILE.png] FILE\n"
    "\n"
    "Runs the simulator of the \"Simulace Heidenhain 407 ISO\" window on a TNC 407/426\n"
    "ISO program and prints, as one JSON object (UTF-8), what the window would show\n"
    "after the same steps: the caret line of the last block executed, the position,\n"
    "the machining time and the tool change time in minutes, the number of tool\n"
    "changes, every message box in order (\"events\", with the block's line and\n"
    "kind error, info or message), the path segments in the order they were made\n"
    "(line, kind 0 rapid, 1 feed, 2 right and 3 left compensation, 4 drilling,\n"
    "5 tapping; colour, tool, rotation, points, and the S and F texts of straight\n"
    "segments), the workpiece box (null without one) and the Q parameters written.\n"
    "\n"
    "  --run            a continuous run (\"Plynule\") from the caret line\n"
    "  --steps N        N single steps (\"Po kroku\"), each with its preview; given\n"
    "                   with --run, the steps come first\n"
    "  --caret L        the caret on line L first (default 1, so the first block\n"
    "                   executed is line 2)\n"
    "  --stop-at L,...  stop marks on these lines\n"
    "  --rapid V        rapid traverse rate in mm/min\n"
    "  --tool-change T  time of one tool change in minutes\n"
    "  --a-diameter D   the \"0 na průmeru\" diameter of the A axis (default empty:\n"
    "                   blocks with A then stop with a message)\n"
    "  --summary        \"segment_count\" instead of the segments\n"
    "  --max-blocks N   a continuous run ends after N blocks with an info event\n"
    "                   (default 10000000), so a program that jumps back forever ends\n"
    "  --picture F.png  also draws the path, 1280 x 960, as the window shows it after a\n"
    "                   reset (its camera, background and colours)\n"
    "\n"
    "The defaults of --rapid and --tool-change, and the colours, are read from\n"
    "Plugin/Simdra.ini of the program folder as the simulator reads them (without\n"
    "the file: 10000 and 0,5). Numbers take \".\" or \",\" as the decimal mark.",
    runSimulate);

} // namespace velmora::cli
