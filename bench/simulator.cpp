// The simulation engine on a generated 1,000,000-line Heidenhain ISO program
// (rapid and feed moves, arcs, Q assignments, D functions, a counted loop in
// every group of 13 lines), the memory of its segments, and the command-line
// tool beside LinuxCNC's rs274 on the RS274NGC twin of the same program.
//
// The two programs are written to $TMPDIR (default /tmp) as velmora_sim.nc and
// velmora_sim.ngc; hyperfine runs the two commands side by side:
//   hyperfine 'B/Velmora/velmora-cli simulate --run --summary /tmp/velmora_sim.nc'
//             'rs274 -g /tmp/velmora_sim.ngc /tmp/rs274.out'
#include "common/codec.h"
#include "common/textfile.h"
#include "bench/simprogram.h"
#include "simulator/logic/interpreter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

using namespace velmora;
using namespace velmora::sim;
using namespace velmora::bench;

namespace {

// Builds a path in $TMPDIR, or in /tmp when it is unset or empty, with the name after a slash. For
// example, TMPDIR=/var/tmp and "velmora_sim.nc" give /var/tmp/velmora_sim.nc.
QString tempFile(const char *name) {
    const QByteArray dir = qgetenv("TMPDIR");
    return (dir.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(dir)) + QLatin1Char('/') + QLatin1String(name);
}

// The function-local static generates the million lines on the first call and keeps them for the
// life of the process. Every benchmark that calls it, and the .nc file written from it, share the
// same text, and the first call comes before any timed loop.
const QStringList &program() {
    static const QStringList p = heidenhainProgram(1000000);
    return p;
}

// Both command-line benchmarks call this, and the static flag makes every call after the first
// return at once, so the two files are written only once per process.
void writeFiles() {
    static bool written = false;
    if (written)
        return;
    written = true;
    saveTextFile(tempFile("velmora_sim.nc"), program());
    // The .ngc twin comes from ngcTwin for the same line count, so the two tools run equivalent
    // programs.
    QFile f(tempFile("velmora_sim.ngc"));
    if (f.open(QIODevice::WriteOnly))
        f.write(ngcTwin(1000000));
}

// These RunHooks answer false to every stopMarkAt query, whatever line number is passed.
class NoMarks final : public RunHooks {
public:
    bool stopMarkAt(int) override { return false; }
};

void BM_SimulateMillionLineProgram(benchmark::State &state) {
    // Each iteration builds a fresh SimModule and Simulation over the same wrapped text, so no
    // simulation state carries over from one iteration to the next.
    const StringListProgram text(program());
    NoMarks hooks;
    qint64 blocks = 0;
    size_t segments = 0, bytes = 0;
    for (auto _ : state) {
        SimModule module;
        Simulation sim(module, text);
        sim.reset();
        const RunResult r = sim.run(&hooks, -1);
        // Only the last iteration's block, segment and byte counts survive the loop and become the
        // counters.
        blocks = r.blocks;
        segments = sim.segments().size();
        bytes = sim.segments().bytes();
        // Keeps the compiler from dropping the totalTime() call, whose result is otherwise unused.
        benchmark::DoNotOptimize(sim.totalTime());
    }
    state.counters["blocks"] = double(blocks);
    // kIsRate divides the value by the measured time. The value is the blocks of one run times the
    // iterations, so three runs of 2,000,000 blocks taking 6 s in all read as 1,000,000 blocks per
    // second.
    state.counters["blocks_per_s"] = benchmark::Counter(double(blocks) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["segments"] = double(segments);
    state.counters["segments_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_SimulateMillionLineProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million straight feed moves: memory of the segment store.
void BM_SegmentsOfMillionStraightMoves(benchmark::State &state) {
    // The program starts and ends with the same "%S G71 *" line. Between them, i%1000 and i/1000
    // walk a 1000 by 1000 grid row by row; for example, i=1234 gives X234 Y1.
    QStringList lines{QStringLiteral("%S G71 *"), QStringLiteral("G90 G01 F100")};
    for (int i = 0; i < 1000000; ++i)
        lines << QStringLiteral("X%1 Y%2").arg(i % 1000).arg(i / 1000);
    lines << QStringLiteral("M30") << QStringLiteral("%S G71 *");
    const StringListProgram text(lines);
    NoMarks hooks;
    size_t bytes = 0, segments = 0;
    for (auto _ : state) {
        SimModule module;
        Simulation sim(module, text);
        sim.reset();
        sim.run(&hooks, -1);
        bytes = sim.segments().bytes();
        segments = sim.segments().size();
    }
    state.counters["segments"] = double(segments);
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["bytes_per_segment"] = double(bytes) / double(segments);
}
BENCHMARK(BM_SegmentsOfMillionStraightMoves)->Unit(benchmark::kMillisecond)->Iterations(2);

// Half a million arcs: memory per arc segment (21 points).
void BM_SegmentsOfArcs(benchmark::State &state) {
    // Each pair of G03 blocks goes from X10 Y0 to X-10 Y0 and back with I0 J0, so the 250,000
    // pairs give half a million arc blocks over the same two points.
    QStringList lines{QStringLiteral("%S G71 *"), QStringLiteral("G90 G17 G01 X10 Y0 F100")};
    for (int i = 0; i < 250000; ++i)
        lines << QStringLiteral("G03 X-10 Y0 I0 J0") << QStringLiteral("G03 X10 Y0 I0 J0");
    lines << QStringLiteral("M30") << QStringLiteral("%S G71 *");
    const StringListProgram text(lines);
    NoMarks hooks;
    size_t bytes = 0, segments = 0;
    for (auto _ : state) {
        SimModule module;
        Simulation sim(module, text);
        sim.reset();
        sim.run(&hooks, -1);
        bytes = sim.segments().bytes();
        segments = sim.segments().size();
    }
    state.counters["segments"] = double(segments);
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["bytes_per_segment"] = double(bytes) / double(segments);
}
BENCHMARK(BM_SegmentsOfArcs)->Unit(benchmark::kMillisecond)->Iterations(2);

// Wall time of a command, started from this process.
double runCommand(const QString &program, const QStringList &args) {
    QProcess p;
    // The command's standard output is discarded, so it does not mix with this program's report.
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    // The timer starts before start(), so the figure includes launching the process, not only its
    // work.
    t.start();
    p.start(program, args);
    // The wait gives up after 600,000 ms, ten minutes. A timeout or a crash returns -1, while a
    // normal exit counts as success whatever its exit code.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_CliSimulateRunSummary(benchmark::State &state) {
    writeFiles();
    // VELMORA_CLI must expand to a string literal, as QStringLiteral needs one.
    const QString cli = QStringLiteral(VELMORA_CLI);
    for (auto _ : state) {
        const double s = runCommand(cli, {QStringLiteral("simulate"), QStringLiteral("--run"), QStringLiteral("--summary"),
                                          tempFile("velmora_sim.nc")});
        // The loop is left at once, so no further runs are timed after a failure.
        if (s < 0) {
            state.SkipWithError("velmora-cli failed");
            break;
        }
        // With UseManualTime this child's wall time is the only time reported for the iteration,
        // not the loop's own cost.
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_CliSimulateRunSummary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Rs274Twin(benchmark::State &state) {
    writeFiles();
    // findExecutable searches PATH. The files are already written by then, even when rs274 turns
    // out to be absent and the benchmark is skipped.
    const QString rs274 = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    if (rs274.isEmpty()) {
        state.SkipWithError("rs274 (Debian package linuxcnc-uspace) is not installed");
        return;
    }
    for (auto _ : state) {
        const double s = runCommand(rs274, {QStringLiteral("-g"), tempFile("velmora_sim.ngc"), tempFile("rs274.out")});
        if (s < 0) {
            state.SkipWithError("rs274 failed");
            break;
        }
        state.SetIterationTime(s);
    }
}
BENCHMARK(BM_Rs274Twin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Supplies main(). Unlike the hand-written mains of the other benchmark programs, it creates no
// QApplication.
BENCHMARK_MAIN();
