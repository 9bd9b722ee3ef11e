// The project file: the bytes the writer makes, what the reader accepts, and
// how it stops on a broken file.
#include "projects/logic/projectfile.h"
#include "projects/logic/projecttree.h"
#include "tests/support/testutil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace velmora;

namespace {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    // Each int is cut to one char, so 0xFF gives the byte 255 and a negative value gives its low
    // byte.
    for (int v : values)
        out.append(char(v));
    return out;
}

// A short ASCII text: the value tag 0x06, one length byte, then the characters.
QByteArray shortText(const char *ascii) { return bytes({0x06, int(qstrlen(ascii))}) + QByteArray(ascii); }

// A header of the tag and the four texts, as the writer writes it.
QByteArray header(const char *name, const char *path = "", const char *created = "", const char *saved = "") {
    // The file starts with value tag 0x01, then the tag text "PrjVL", the name, path, created and
    // saved texts, and a closing 0x00.
    return bytes({0x01}) + shortText("PrjVL") + shortText(name) + shortText(path) + shortText(created) + shortText(saved) +
           bytes({0x00});
}

QByteArray node(int level, const char *text, int picture) {
    // A node is its level as a one-byte integer (tag 0x02), its text, then its picture. Masking
    // makes -1 the byte 0xFF, which reads back as -1.
    return bytes({0x02, level}) + shortText(text) + bytes({0x02, picture & 0xff});
}

const ProjectInfo kInfo{QStringLiteral("A"), QString(), QStringLiteral("11.12.2026 18:56:17"), QString()};

} // namespace

TEST(ProjectFile, ANewProjectWithAnUnsavedDocumentStoresTheRootOnly) {
    ProjectTree tree;
    tree.start(QStringLiteral("A"), QStringLiteral("Ostatní soubory"));
    tree.addEntry(QStringLiteral("Bez názvu 1"), false);
    const QString untitled = QStringLiteral("Bez názvu");
    // savedNodes leaves out the unsaved "Bez názvu 1" entry, so only the root is stored: level 0,
    // picture 38, between the node list marks 0x01 and 0x00.
    EXPECT_EQ(encodeProjectFile(kInfo, tree.savedNodes(untitled)),
              header("A", "", "11.12.2026 18:56:17") + bytes({0x01}) + node(0, "A", 38) + bytes({0x00}));

    // Saved under a name, the entry and its folder are stored as well; -1 is 0x02 0xFF.
    ASSERT_TRUE(tree.renameEntry(QStringLiteral("Bez názvu 1"), QStringLiteral("C:\\nc\\p1.nc")));
    const QByteArray file = encodeProjectFile(kInfo, tree.savedNodes(untitled));
    EXPECT_EQ(file, header("A", "", "11.12.2026 18:56:17") + bytes({0x01}) + node(0, "A", 38) + node(1, "p1.nc", 37) +
                        node(2, "C:\\nc\\", -1) + bytes({0x00}));
    EXPECT_TRUE(file.contains(bytes({0x02, 0xFF, 0x00})));
    EXPECT_TRUE(file.startsWith(bytes({0x01, 0x06, 0x05, 'P', 'r', 'j', 'V', 'L', 0x06, 0x01, 'A'})));
}

TEST(ProjectFile, TextsAndIntegersTakeTheirSmallestForm) {
    struct Case {
        int value;
        QByteArray expected;
    };
    // Integers take the smallest signed form, little-endian. Tag 0x02 holds one byte (-128 to
    // 127), 0x03 two, and 0x04 four. For example, 128 is 0x80 0x00, and -129 is 0xFF7F, written
    // 0x7F 0xFF.
    const Case ints[] = {
        {0, bytes({0x02, 0x00})},         {-1, bytes({0x02, 0xFF})},         {127, bytes({0x02, 0x7F})},
        {-128, bytes({0x02, 0x80})},      {128, bytes({0x03, 0x80, 0x00})},  {-129, bytes({0x03, 0x7F, 0xFF})},
        {32767, bytes({0x03, 0xFF, 0x7F})}, {-32768, bytes({0x03, 0x00, 0x80})}, {32768, bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
        {-32769, bytes({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
    };
    const QByteArray empty = encodeProjectFile({}, {});
    // An empty project ends with the 0x00 that closes the node list. Dropping it leaves everything
    // up to and including the list's opening 0x01.
    const QByteArray head = empty.left(empty.size() - 1); // up to the node list start
    for (const Case &c : ints) {
        // The value is used as both level and picture, so the expected bytes show its form twice
        // around the text.
        const QByteArray file = encodeProjectFile({}, {{c.value, QStringLiteral("x"), c.value}});
        EXPECT_EQ(file, head + c.expected + shortText("x") + c.expected + bytes({0x00})) << c.value;
        const ProjectReadResult r = decodeProjectFile(file);
        ASSERT_TRUE(r.ok) << c.value;
        EXPECT_EQ(r.nodes.value(0), (ProjectNode{c.value, QStringLiteral("x"), c.value}));
    }

    // 255 ASCII characters keep a length byte, 256 take a 32-bit length; a Czech letter makes UTF-8.
    const QString t255(255, u'a'), t256(256, u'b'), czech = QStringLiteral("Díl č. 5");
    const QByteArray f = encodeProjectFile({t255, t256, czech, QString()}, {});
    EXPECT_TRUE(f.contains(bytes({0x06, 0xFF}) + t255.toLatin1()));
    // Tag 0x0C has a 4-byte little-endian length: 256 is 00 01 00 00.
    EXPECT_TRUE(f.contains(bytes({0x0C, 0x00, 0x01, 0x00, 0x00}) + t256.toLatin1()));
    const QByteArray utf8 = czech.toUtf8();
    // "Díl č. 5" is 10 bytes in UTF-8, so tag 0x14 is followed by the length 10 in four bytes.
    EXPECT_TRUE(f.contains(bytes({0x14, int(utf8.size()), 0, 0, 0}) + utf8));
    const ProjectReadResult r = decodeProjectFile(f);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.info, (ProjectInfo{t255, t256, czech, QString()}));
}

TEST(ProjectFile, ReadsEveryFormTheFormatAllows) {
    // Integers wider than needed, a short text with a 32-bit length, ASCII as UTF-8,
    // any tag text, an 8-bit byte in an ASCII text, and bytes after the node list.
    const QByteArray file = bytes({0x01, 0x14, 3, 0, 0, 0}) + "tag" + bytes({0x0C, 1, 0, 0, 0}) + "N" +
                            bytes({0x06, 2}) + "/p" + bytes({0x06, 0}) + bytes({0x06, 0}) + bytes({0x00, 0x01}) +
                            bytes({0x04, 0, 0, 0, 0, 0x06, 1, 'N', 0x03, 38, 0}) +
                            bytes({0x02, 1, 0x06, 5, 'p', 0x9A, '.', 'n', 'c', 0x04, 37, 0, 0, 0}) + bytes({0x00}) +
                            "trailing bytes";
    const ProjectReadResult r = decodeProjectFile(file);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.info, (ProjectInfo{QStringLiteral("N"), QStringLiteral("/p"), QString(), QString()}));
    ASSERT_EQ(r.nodes.size(), 2);
    EXPECT_EQ(r.nodes[0], (ProjectNode{0, QStringLiteral("N"), 38}));
    // The 8-bit byte 0x9A inside the short text must read back as "š". The bytes after the closing
    // 0x00 are ignored.
    EXPECT_EQ(r.nodes[1], (ProjectNode{1, QStringLiteral("pš.nc"), 37}));
}

TEST(ProjectFile, LevelsRebuildTheTree) {
    const QByteArray file = header("P") + bytes({0x01}) + node(0, "P", 38) + node(1, "a.nc", 37) + node(2, "/x/", -1) +
                            node(1, "b.nc", 37) + node(2, "/y/", -1) + bytes({0x00});
    const ProjectReadResult r = decodeProjectFile(file);
    ASSERT_TRUE(r.ok);
    ProjectTree tree;
    tree.load(r.nodes, QStringLiteral("Other"));
    // Five stored nodes plus the "Other" group that load appends at index 5 make six. The entry
    // path joins the folder child's text to the entry's text: "/y/" + "b.nc".
    ASSERT_EQ(tree.size(), 6);
    EXPECT_EQ(tree.children(0), (QList<int>{1, 3}));
    EXPECT_EQ(tree.children(1), QList<int>{2});
    EXPECT_EQ(tree.children(3), QList<int>{4});
    EXPECT_EQ(tree.otherGroup(), 5);
    EXPECT_EQ(tree.entryPath(3), QStringLiteral("/y/b.nc"));

    // A level deeper than the node before makes a child of it, however much
    // deeper; a level above climbs to its level; a negative level is a top-level node.
    struct Case {
        QList<int> levels, depths;
    };
    // A node's depth is compared with the depth the node before it got, not with that node's
    // stored level. In {0, 9, 9, 1, 9}, the first 9 becomes depth 1 and the second becomes depth 2
    // under it. The 1 climbs back to depth 1, and the last 9 is again depth 2.
    const Case cases[] = {
        {{0, 2, 2}, {0, 1, 2}},
        {{0, 1, 2, 3, 1}, {0, 1, 2, 3, 1}},
        {{0, 1, 2, 0, 1}, {0, 1, 2, 0, 1}},
        {{5, -3, 1, -1}, {0, 0, 1, 0}},
        {{0, 9, 9, 1, 9}, {0, 1, 2, 1, 2}},
    };
    for (const Case &c : cases) {
        QList<ProjectNode> nodes;
        for (int l : c.levels)
            nodes.append({l, QStringLiteral("n"), -1});
        tree.load(nodes, QStringLiteral("Other"));
        QList<int> depths;
        // The loop stops before the last node, the appended "Other" group, so only the loaded
        // nodes are compared.
        for (int i = 0; i + 1 < tree.size(); ++i)
            depths << tree.node(i).level;
        EXPECT_EQ(depths, c.depths) << ::testing::PrintToString(c.levels);
    }
}

TEST(ProjectFile, ABrokenFileFailsAndKeepsWhatWasRead) {
    const QByteArray good = header("P", "/p.prj", "1.1.2026 8:00:00", "2.1.2026 9:00:00") + bytes({0x01}) +
                            node(0, "P", 38) + node(1, "a.nc", 37) + node(2, "/x/", -1) + bytes({0x00});
    const ProjectReadResult whole = decodeProjectFile(good);
    ASSERT_TRUE(whole.ok);
    const qsizetype headerSize = header("P", "/p.prj", "1.1.2026 8:00:00", "2.1.2026 9:00:00").size();
    // Every shorter file fails, with the whole nodes before the cut and nothing else.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const ProjectReadResult r = decodeProjectFile(QByteArrayView(good).first(n));
        EXPECT_FALSE(r.ok) << n;
        EXPECT_FALSE(r.error.isEmpty()) << n;
        EXPECT_EQ(r.headerRead, n >= headerSize) << n;
        for (int i = 0; i < r.nodes.size(); ++i)
            EXPECT_EQ(r.nodes[i], whole.nodes[i]) << n;
        EXPECT_LE(r.errorOffset, n);
    }

    // A text file, a wrong value tag, a length beyond the end, a negative length.
    const QByteArray textFile = test::cp1250Lines({"N10 G0 X0 Y0", "N20 M30"});
    // The cases are a plain text file; the integer tag 0x02 where a text is expected; a 0x0C
    // length of 0x7FFFFFFF with only three bytes left; a 0x14 length of 0x80000000, negative as a
    // signed 32-bit value; and a text where the node list's 0x01 must come.
    const QByteArray cases[] = {
        textFile,
        header("P") + bytes({0x01}) + node(0, "P", 38) + bytes({0x02, 1, 0x02, 5}),
        header("P") + bytes({0x01}) + node(0, "P", 38) + bytes({0x02, 1, 0x0C, 0xFF, 0xFF, 0xFF, 0x7F}) + "abc",
        header("P") + bytes({0x01}) + node(0, "P", 38) + bytes({0x02, 1, 0x14, 0x00, 0x00, 0x00, 0x80}) + "abc",
        header("P") + bytes({0x06, 0x00}),
    };
    for (const QByteArray &c : cases) {
        const ProjectReadResult r = decodeProjectFile(c);
        EXPECT_FALSE(r.ok) << c.toHex().toStdString();
    }
    EXPECT_FALSE(decodeProjectFile(textFile).headerRead);
    EXPECT_TRUE(decodeProjectFile(textFile).nodes.isEmpty());
    // Reading stops at the second node's oversized length, so the root is still returned. The
    // error text names that length as 2147483647.
    const ProjectReadResult beyond = decodeProjectFile(cases[2]);
    EXPECT_EQ(beyond.nodes, QList<ProjectNode>{(ProjectNode{0, QStringLiteral("P"), 38})});
    EXPECT_TRUE(beyond.error.contains(QStringLiteral("2147483647"))) << beyond.error.toStdString();
}

TEST(ProjectFile, NestingAndNodeCountAreBounded) {
    QByteArray deep = header("P") + bytes({0x01});
    for (int i = 0; i < kMaxProjectDepth + 10; ++i)
        deep += node(std::min(i, 127), "n", -1);
    deep += bytes({0x00});
    const ProjectReadResult r = decodeProjectFile(deep);
    EXPECT_FALSE(r.ok);
    // The reader keeps the kMaxProjectDepth nodes within the limit and fails at the first one that
    // would nest past it.
    EXPECT_EQ(r.nodes.size(), kMaxProjectDepth);

    QByteArray many = header("P") + bytes({0x01});
    for (int i = 0; i <= kMaxProjectNodes; ++i)
        many += bytes({0x02, 1, 0x06, 0, 0x02, 0});
    many += bytes({0x00});
    const ProjectReadResult m = decodeProjectFile(many);
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.nodes.size(), kMaxProjectNodes);
}

TEST(ProjectFile, AFailedSaveLeavesThePreviousFile) {
    test::ScratchFolder dir;
    const QString path = dir.file("p.prj");
    ASSERT_TRUE(writeProjectFile(path, kInfo, {{0, QStringLiteral("A"), 38}}));
    const QByteArray before = dir.read("p.prj");
    ASSERT_FALSE(before.isEmpty());
    const ProjectReadResult back = readProjectFile(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.info, kInfo);

    // The disk takes no more than a few bytes: writing a larger project fails.
    QList<ProjectNode> nodes{{0, QStringLiteral("A"), 38}};
    for (int i = 0; i < 100; ++i)
        nodes.append({1, QStringLiteral("program_%1.nc").arg(i), 37});
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Past the 512-byte soft limit the kernel sends SIGXFSZ, which would end the process by
    // default. With the signal ignored, the write fails instead, and writeProjectFile must report
    // it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = writeProjectFile(path, kInfo, nodes, &error);
    // The limit and the signal handler are put back before the checks, so later file writes in the
    // test run are not cut short.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    // The failed save must leave the earlier file byte for byte as it was.
    EXPECT_EQ(dir.read("p.prj"), before);

    // A folder that does not exist, and files that are no projects.
    EXPECT_FALSE(writeProjectFile(dir.file("no/such/folder/p.prj"), kInfo, nodes));
    EXPECT_FALSE(readProjectFile(dir.file("missing.prj")).ok);
    dir.write("text.prj", "N10 G0 X0\r\n");
    EXPECT_FALSE(readProjectFile(dir.file("text.prj")).ok);
}

TEST(ProjectFile, TimesAreWrittenDateFirstInTheLocaleFormat) {
    const QDateTime t(QDate(2026, 12, 11), QTime(18, 5, 7));
    // Czech gives day.month.year and a time padded to two digits.
    EXPECT_EQ(projectTimeText(t, QLocale(QLocale::Czech, QLocale::Czechia)), QStringLiteral("11.12.2026 18:05:07"));
    // In the US form the date comes month first, so 11 December is 12/11. Only the date and the
    // space after it are compared.
    EXPECT_EQ(projectTimeText(t, QLocale(QLocale::English, QLocale::UnitedStates)).left(11), QStringLiteral("12/11/2026 "));
}
