// The function catalogue files: the line forms read and written, the names a
// list takes, and the files each change writes, keeps or deletes.
#include "common/programfolder.h"
#include "shell/logic/catalogue.h"
#include "tests/support/testutil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::cp1250Lines;
using velmora::test::ScratchFolder;

namespace {

// Each case gives one catalogue line and the name and description expected from it, all as UTF-8
// source literals.
struct LineCase {
    const char *line;
    const char *name;
    const char *description;
};

// The Q200 case shows that a tab counts as the separating blank too.
TEST(CatalogueLines, IsoAndParameterLinesReadUpToTheFirstBlank) {
    const LineCase cases[] = {
        {"G81     Vrtání", "G81", "Vrtání"},
        {"G81 Vrtání na hloubku", "G81", "Vrtání na hloubku"}, // one blank is enough; the rest stays whole
        {"G123456789 Cyklus", "G123456789", "Cyklus"},          // a name longer than the column
        {"G80", "G80", ""},                                     // no blank: a name alone
        {"Q200\tBezpečná vzdálenost", "Q200", "Bezpečná vzdálenost"},
        {"F      ", "F", ""},
        {" X souřadnice", "", "X souřadnice"},                  // a leading blank leaves the name empty
    };
    for (const LineCase &c : cases) {
        const CatalogueEntry e = readIsoLine(QString::fromUtf8(c.line));
        EXPECT_EQ(e.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(e.description, QString::fromUtf8(c.description)) << c.line;
    }
}

// Reading works by column: the name is columns 1 to 15 with trailing blanks trimmed, column 16 is
// skipped, and the description is the rest with leading blanks trimmed. For example, "CYCL DEF 200
// ABCVrtání" gives "CYCL DEF 200 AB", then "C" is dropped, then "Vrtání" remains.
TEST(CatalogueLines, DialogFunctionLinesReadByColumns) {
    const LineCase cases[] = {
        {"CYCL DEF 200    Vrtání", "CYCL DEF 200", "Vrtání"},
        {"APPR LCT        Najetí po přímce a oblouku", "APPR LCT", "Najetí po přímce a oblouku"},
        {"L               Přímka", "L", "Přímka"},
        {"CYCL DEF 200 ABCVrtání", "CYCL DEF 200 AB", "Vrtání"},   // 15 columns of name, column 16 skipped
        {"L              XPřímka", "L", "Přímka"},                 // whatever stands in column 16 is skipped
        {"L                   Přímka", "L", "Přímka"},             // blanks before the description go
        {"TOOL CALL", "TOOL CALL", ""},                            // a short line: a name alone
        {"LBL            ", "LBL", ""},
    };
    for (const LineCase &c : cases) {
        const CatalogueEntry e = readDialogFunctionLine(QString::fromUtf8(c.line));
        EXPECT_EQ(e.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(e.description, QString::fromUtf8(c.description)) << c.line;
    }
}

TEST(CatalogueLines, WrittenLinesPutTheDescriptionInItsColumnAndReadBack) {
    // ISO: blanks up to column 9, at least one.
    EXPECT_EQ(isoLine({"G81", "Vrtání"}), "G81     Vrtání");
    EXPECT_EQ(isoLine({"G1234567", "Cyklus"}), "G1234567 Cyklus");
    // A nine-character name leaves no room for padding, so it gets the single required blank.
    EXPECT_EQ(isoLine({"G12345678", "Cyklus"}), "G12345678 Cyklus");
    EXPECT_EQ(readIsoLine(isoLine({"G12345678", "Cyklus"})), (CatalogueEntry{"G12345678", "Cyklus"}));
    // Dialog: the name in columns 1 to 15, the description from column 17.
    EXPECT_EQ(dialogFunctionLine({"L", "Přímka"}), "L               Přímka");
    EXPECT_EQ(dialogFunctionLine({"CYCL DEF 200 AB", "Vrtání"}), "CYCL DEF 200 AB Vrtání");
    // Read, edited and written again and again, a Dialog entry gains no blanks.
    QString line = dialogFunctionLine({"CYCL DEF 200", "Vrtání"});
    // Each round reads, appends the round number and writes again; because reading trims and
    // writing pads to a fixed width, the gap stays at four blanks after "CYCL DEF 200".
    for (int round = 1; round <= 5; ++round) {
        CatalogueEntry e = readDialogFunctionLine(line);
        e.description = e.description + QString::number(round);
        line = dialogFunctionLine(e);
    }
    EXPECT_EQ(readDialogFunctionLine(line), (CatalogueEntry{"CYCL DEF 200", "Vrtání12345"}));
    EXPECT_EQ(line, "CYCL DEF 200    Vrtání12345");
}

// The name checks compare case-insensitively. Dialog names may hold blanks but not more than 15
// characters, while ISO names may hold no blank at all.
TEST(CatalogueNames, WhatAListTakes) {
    const QList<CatalogueEntry> list = {{"G81", "Vrtání"}, {"CYCL DEF 200", "Vrtání"}};
    struct Case {
        CatalogueKind kind;
        const char *name;
        NameProblem problem;
    } cases[] = {
        {CatalogueKind::Iso, "G83", NameProblem::None},
        {CatalogueKind::Iso, "g81", NameProblem::Duplicate}, // file names do not tell case apart
        {CatalogueKind::Iso, "", NameProblem::Empty},
        {CatalogueKind::Iso, "   ", NameProblem::Empty},
        {CatalogueKind::Iso, "G8 1", NameProblem::Blank},
        {CatalogueKind::Iso, "G81/2", NameProblem::FileNameCharacter},
        {CatalogueKind::Iso, "G81\\2", NameProblem::FileNameCharacter},
        {CatalogueKind::Iso, "a:b", NameProblem::FileNameCharacter},
        {CatalogueKind::Iso, "a*", NameProblem::FileNameCharacter},
        {CatalogueKind::Iso, "a\tb", NameProblem::FileNameCharacter},
        {CatalogueKind::Dialog, "CYCL DEF 201", NameProblem::None},
        {CatalogueKind::Dialog, "cycl def 200", NameProblem::Duplicate},
        {CatalogueKind::Dialog, "CYCL DEF 200 ABC", NameProblem::TooLong}, // 16 characters would be cut at reading
        {CatalogueKind::Dialog, "CYCL DEF 200 AB", NameProblem::None},
        {CatalogueKind::Dialog, "FN 9|10", NameProblem::FileNameCharacter},
    };
    for (const Case &c : cases)
        EXPECT_EQ(functionNameProblem(c.kind, QString::fromUtf8(c.name), list), c.problem) << c.name;
    // The entry being edited does not clash with itself.
    EXPECT_EQ(functionNameProblem(CatalogueKind::Iso, "G81", list, 0), NameProblem::None);

    const QList<CatalogueEntry> params = {{"X", ""}, {"Z", ""}};
    EXPECT_EQ(parameterNameProblem("R", params), NameProblem::None);
    EXPECT_EQ(parameterNameProblem("x", params), NameProblem::Duplicate);
    EXPECT_EQ(parameterNameProblem("X", params, 0), NameProblem::None);
    EXPECT_EQ(parameterNameProblem("Q 200", params), NameProblem::Blank);
    EXPECT_EQ(parameterNameProblem("", params), NameProblem::Empty);
    // The parameter check has no rule against "-", so "DR-" passes.
    EXPECT_EQ(parameterNameProblem("DR-", params), NameProblem::None);
}

// A program folder holding an ISO catalogue with G81 and G83 and a Dialog catalogue.
class CatalogueFiles : public ::testing::Test {
protected:
    ScratchFolder folder;

    // Each function has a line in the display list funkce.cfg and in the name list funkce_i.cfg,
    // plus NAME.ca for its parameter names and NAME_h.ca for names with descriptions. G810.ca and
    // the dialog folder's own G81 files are there to show that a change to ISO G81 touches no
    // other file.
    void SetUp() override {
        folder.write("data/funkce.cfg", cp1250Lines({"G81     Vrtání", "G83     Hluboké vrtání"}));
        folder.write("data/funkce_i.cfg", cp1250Lines({"G81", "G83"}));
        folder.write("data/G81_h.ca", cp1250Lines({"X       Souřadnice X", "Z       Hloubka vrtání", "F       Posuv"}));
        folder.write("data/G81.ca", cp1250Lines({"X", "Z", "F"}));
        folder.write("data/G83_h.ca", cp1250Lines({"P01     Bezpečná vzdálenost"}));
        folder.write("data/G83.ca", cp1250Lines({"P01"}));
        folder.write("data/G810.ca", cp1250Lines({"Y"}));
        folder.write("data/dialog/funkce.cfg", cp1250Lines({"L               Přímka"}));
        folder.write("data/dialog/funkce_i.cfg", cp1250Lines({"L"}));
        folder.write("data/dialog/G81.ca", cp1250Lines({"A"}));
        folder.write("data/dialog/G81_h.ca", cp1250Lines({"A       Jinde"}));
    }

    // Every file below the program folder with its bytes.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> out;
        // Hidden files are included, so any stray file left by a write would show up in the
        // comparison.
        QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The map is keyed by path relative to the scratch folder, so the expected maps can
            // name files as "data/...".
            out[QDir(folder.path()).relativeFilePath(f)] = folder.read(QDir(folder.path()).relativeFilePath(f));
        }
        return out;
    }
    QByteArray bytes(const char *name) const { return folder.read(QString::fromLatin1(name)); }
};

TEST_F(CatalogueFiles, DeletingG81RemovesExactlyItsTwoParameterFiles) {
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    ASSERT_EQ(iso.functions().size(), 2);
    // The expected state is the whole folder before the change minus G81's two files plus both
    // lists without G81; equality also proves that G810.ca and dialog/G81*.ca are untouched.
    QMap<QString, QByteArray> expected = snapshot();
    QStringList notDeleted;
    ASSERT_TRUE(iso.removeFunction(0, &notDeleted).ok());
    EXPECT_TRUE(notDeleted.isEmpty());
    expected.remove("data/G81.ca");
    expected.remove("data/G81_h.ca");
    expected["data/funkce.cfg"] = cp1250Lines({"G83     Hluboké vrtání"});
    expected["data/funkce_i.cfg"] = cp1250Lines({"G83"});
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(CatalogueFiles, AParameterFileThatCannotBeDeletedIsNamed) {
    QFile::remove(folder.file("data/G83.ca"));
    // A non-empty folder stands where G83.ca should be, so that delete fails.
    QDir().mkpath(folder.file("data/G83.ca/inside")); // a folder where the file should be
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    QStringList notDeleted;
    // The removal still reports success, names only the path that failed, and still deletes the
    // other parameter file and rewrites the lists.
    ASSERT_TRUE(iso.removeFunction(1, &notDeleted).ok());
    EXPECT_EQ(notDeleted, QStringList{folder.file("data/G83.ca")});
    EXPECT_FALSE(QFile::exists(folder.file("data/G83_h.ca")));
    EXPECT_EQ(bytes("data/funkce_i.cfg"), cp1250Lines({"G81"}));
}

TEST_F(CatalogueFiles, AddingAParameterRewritesBothParameterFilesInListOrder) {
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    ASSERT_TRUE(iso.chooseFunction(0).ok());
    // Blanks around the name and the description are trimmed before the entry is appended to both
    // files.
    ASSERT_TRUE(iso.addParameter({" R ", "  Rovina návratu "}).ok());
    EXPECT_EQ(bytes("data/G81.ca"), cp1250Lines({"X", "Z", "F", "R"}));
    EXPECT_EQ(bytes("data/G81_h.ca"),
              cp1250Lines({"X       Souřadnice X", "Z       Hloubka vrtání", "F       Posuv", "R       Rovina návratu"}));
    // Edited and removed the same way.
    ASSERT_TRUE(iso.setParameter(1, {"Z", "Hloubka"}).ok());
    // Index 0 is "X"; after this the list is Z, F, R.
    ASSERT_TRUE(iso.removeParameter(0).ok());
    EXPECT_EQ(bytes("data/G81.ca"), cp1250Lines({"Z", "F", "R"}));
    EXPECT_EQ(bytes("data/G81_h.ca"), cp1250Lines({"Z       Hloubka", "F       Posuv", "R       Rovina návratu"}));
    // A duplicate or a name with a blank is refused and writes nothing.
    const QMap<QString, QByteArray> before = snapshot();
    EXPECT_EQ(iso.addParameter({"f", "x"}).name, NameProblem::Duplicate);
    // Index 0 is now "Z", so renaming it "F" clashes with the entry at index 1.
    EXPECT_EQ(iso.setParameter(0, {"F", "x"}).name, NameProblem::Duplicate);
    EXPECT_EQ(iso.addParameter({"Q 1", "x"}).name, NameProblem::Blank);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(iso.parameters().size(), 3);
}

TEST_F(CatalogueFiles, AddingWritesBothListsAndTwoEmptyParameterFiles) {
    Catalogue dialog(CatalogueKind::Dialog);
    ASSERT_TRUE(dialog.load().ok());
    // A Dialog name may contain blanks, so its parameter files are named "CYCL DEF 200.ca" and
    // "CYCL DEF 200_h.ca" and are created empty.
    ASSERT_TRUE(dialog.addFunction({"CYCL DEF 200", "Vrtání"}).ok());
    EXPECT_EQ(bytes("data/dialog/funkce.cfg"), cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání"}));
    EXPECT_EQ(bytes("data/dialog/funkce_i.cfg"), cp1250Lines({"L", "CYCL DEF 200"}));
    EXPECT_TRUE(QFile::exists(folder.file("data/dialog/CYCL DEF 200.ca")));
    EXPECT_EQ(bytes("data/dialog/CYCL DEF 200_h.ca"), QByteArray());
    // The description changes alone; the name stays.
    ASSERT_TRUE(dialog.setDescription(1, "  Vrtání otvoru  ").ok());
    EXPECT_EQ(bytes("data/dialog/funkce.cfg"), cp1250Lines({"L               Přímka", "CYCL DEF 200    Vrtání otvoru"}));
    // A fresh load from disk must give the same list as the edited one held in memory.
    Catalogue again(CatalogueKind::Dialog);
    ASSERT_TRUE(again.load().ok());
    EXPECT_EQ(again.functions(), dialog.functions());
}

TEST_F(CatalogueFiles, RefusedNamesTouchNoFile) {
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    const QMap<QString, QByteArray> before = snapshot();
    struct Case {
        const char *name;
        NameProblem problem;
    } cases[] = {{"G81", NameProblem::Duplicate}, {"g83", NameProblem::Duplicate}, {" G81 ", NameProblem::Duplicate},
                 {"../G81", NameProblem::FileNameCharacter}, {"a\\b", NameProblem::FileNameCharacter},
                 {"G 81", NameProblem::Blank}, {"", NameProblem::Empty}};
    for (const Case &c : cases) {
        const CatalogueResult r = iso.addFunction({QString::fromUtf8(c.name), "Nový popis"});
        EXPECT_EQ(r.kind, CatalogueResult::BadName) << c.name;
        EXPECT_EQ(r.name, c.problem) << c.name;
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(iso.functions().size(), 2);
}

TEST_F(CatalogueFiles, ParameterFilesLeftFromAnEarlierFunctionKeepTheirLines) {
    folder.write("data/G84_h.ca", cp1250Lines({"P01     Bezpečná vzdálenost"}));
    folder.write("data/G84.ca", cp1250Lines({"P01"}));
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    // G84.ca already exists, so adding G84 keeps its lines instead of creating the file empty.
    ASSERT_TRUE(iso.addFunction({"G84", "Závit"}).ok());
    EXPECT_EQ(bytes("data/G84.ca"), cp1250Lines({"P01"}));
    // G84 was appended after G81 and G83, so it is at index 2.
    ASSERT_TRUE(iso.chooseFunction(2).ok());
    EXPECT_EQ(iso.parameters(), (QList<CatalogueEntry>{{"P01", "Bezpečná vzdálenost"}}));
}

TEST_F(CatalogueFiles, AMissingDisplayFileIsNamedAndAddingStartsItAfresh) {
    QFile::remove(folder.file("data/dialog/funkce.cfg"));
    Catalogue dialog(CatalogueKind::Dialog);
    const CatalogueResult r = dialog.load();
    EXPECT_EQ(r.kind, CatalogueResult::Missing);
    EXPECT_EQ(r.path, folder.file("data/dialog/funkce.cfg"));
    EXPECT_TRUE(dialog.functions().isEmpty());
    ASSERT_TRUE(dialog.addFunction({"LBL", "Návěští"}).ok());
    // "LBL" is padded with thirteen blanks to column 17 in a display file started fresh.
    EXPECT_EQ(bytes("data/dialog/funkce.cfg"), cp1250Lines({"LBL             Návěští"}));
    // A function without its display parameter file: named, and the list is empty.
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    QFile::remove(folder.file("data/G83_h.ca"));
    // Index 1 is G83, whose display parameter file was just removed.
    const CatalogueResult p = iso.chooseFunction(1);
    EXPECT_EQ(p.kind, CatalogueResult::Missing);
    EXPECT_EQ(p.path, folder.file("data/G83_h.ca"));
    EXPECT_TRUE(iso.parameters().isEmpty());
}

TEST_F(CatalogueFiles, AnUnreadableListIsNeverWrittenOver) {
    QFile::remove(folder.file("data/funkce.cfg"));
    // With a folder where the list should be, load reports Unreadable, and every later change
    // refuses instead of writing a new list.
    QDir().mkpath(folder.file("data/funkce.cfg")); // there, but no file to read
    const QMap<QString, QByteArray> before = snapshot();
    Catalogue iso(CatalogueKind::Iso);
    EXPECT_EQ(iso.load().kind, CatalogueResult::Unreadable);
    EXPECT_EQ(iso.addFunction({"G84", "Závit"}).kind, CatalogueResult::Unreadable);
    EXPECT_EQ(iso.functionsEditable().kind, CatalogueResult::Unreadable);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CatalogueFiles, AChangeThatCannotBeWrittenLeavesListAndFilesAsTheyWere) {
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    const QList<CatalogueEntry> list = iso.functions();
    const QMap<QString, QByteArray> before = snapshot();
    // A character Windows-1250 cannot hold.
    const CatalogueResult enc = iso.setDescription(0, QStringLiteral("Vrtání → hloubka"));
    EXPECT_EQ(enc.kind, CatalogueResult::Encoding);
    EXPECT_EQ(enc.path, folder.file("data/funkce.cfg"));
    EXPECT_EQ(enc.line, 0);
    EXPECT_EQ(enc.column, 15);
    EXPECT_EQ(iso.addFunction({"G84", "→"}).kind, CatalogueResult::Encoding);
    EXPECT_EQ(snapshot(), before);
    // The insert file cannot be replaced: the display file gets its lines back.
    QFile::remove(folder.file("data/funkce_i.cfg"));
    QDir().mkpath(folder.file("data/funkce_i.cfg/x"));
    // A folder now blocks the insert list; the failed add must leave the folder exactly as in this
    // snapshot.
    const QMap<QString, QByteArray> blocked = snapshot();
    const CatalogueResult w = iso.addFunction({"G84", "Závit"});
    EXPECT_EQ(w.kind, CatalogueResult::Unwritable);
    EXPECT_EQ(w.path, folder.file("data/funkce_i.cfg"));
    EXPECT_EQ(snapshot(), blocked);
    EXPECT_EQ(iso.functions(), list);
    // The failed add creates no parameter files for G84 and keeps the list in memory unchanged.
    EXPECT_FALSE(QFile::exists(folder.file("data/G84.ca")));
}

TEST_F(CatalogueFiles, FileNamesAreFoundWithoutRegardToCase) {
    // Both files are renamed to a different case; the catalogue still finds them by name.
    QFile::rename(folder.file("data/G81_h.ca"), folder.file("data/g81_H.CA"));
    QFile::rename(folder.file("data/funkce.cfg"), folder.file("data/FUNKCE.cfg"));
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    ASSERT_TRUE(iso.chooseFunction(0).ok());
    EXPECT_EQ(iso.parameters().size(), 3);
    ASSERT_TRUE(iso.removeFunction(0).ok());
    EXPECT_FALSE(QFile::exists(folder.file("data/g81_H.CA")));
    // The list is rewritten under its existing name FUNKCE.cfg, and no lower-case funkce.cfg is
    // created beside it.
    EXPECT_EQ(bytes("data/FUNKCE.cfg"), cp1250Lines({"G83     Hluboké vrtání"}));
    EXPECT_FALSE(QFile::exists(folder.file("data/funkce.cfg")));
}

} // namespace

// --- the shipped catalogues ----------------------------------------------------------------------

// The program folder the build assembled, for reading only.
class ShippedCatalogue : public ::testing::Test {
protected:
    // The global program folder points at the folder the build assembled and is reset in TearDown,
    // so later tests do not inherit it.
    void SetUp() override { setProgramFolder(QStringLiteral(VELMORA_PROGRAM_DIR)); }
    void TearDown() override { setProgramFolder(QString()); }
    // Each line must end in CRLF; lines are split on LF, a trailing CR is dropped, empty lines are
    // skipped, and the bytes are decoded as Latin-1 only so they can be compared as names.
    static QStringList lines(const QString &path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << path.toStdString();
        QStringList out;
        for (const QByteArray &l : bytes.split('\n'))
            if (!l.isEmpty())
                out << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
        return out;
    }
};

TEST_F(ShippedCatalogue, EveryListAndParameterFilePairsUp) {
    for (CatalogueKind kind : {CatalogueKind::Iso, CatalogueKind::Dialog}) {
        Catalogue c(kind);
        ASSERT_TRUE(c.load().ok()) << c.displayFile().toStdString();
        const QList<CatalogueEntry> functions = c.functions();
        EXPECT_GT(functions.size(), 50);
        QStringList names;
        for (const CatalogueEntry &f : functions)
            names << f.name;
        // The name list must hold exactly the display list's names, in the same order.
        EXPECT_EQ(lines(c.insertFile()), names) << c.insertFile().toStdString();
        for (int i = 0; i < functions.size(); ++i) {
            const CatalogueEntry &f = functions[i];
            SCOPED_TRACE(f.name.toStdString());
            EXPECT_FALSE(f.description.isEmpty());
            // Every name could have been typed on the catalogue page.
            QList<CatalogueEntry> others = functions;
            others.removeAt(i);
            EXPECT_EQ(functionNameProblem(kind, f.name, others), NameProblem::None);
            ASSERT_TRUE(c.chooseFunction(i).ok());
            QStringList parameterNames;
            for (const CatalogueEntry &p : c.parameters()) {
                EXPECT_FALSE(p.description.isEmpty()) << p.name.toStdString();
                parameterNames << p.name;
            }
            // Each function's parameter name file must list exactly the names, in order, that its
            // display parameter file yields.
            EXPECT_EQ(lines(c.parameterInsertFile(f.name)), parameterNames);
        }
    }
}

TEST_F(ShippedCatalogue, DrillingCyclesNameTheirParameters) {
    Catalogue iso(CatalogueKind::Iso);
    ASSERT_TRUE(iso.load().ok());
    QStringList names;
    for (const CatalogueEntry &f : iso.functions())
        names << f.name;
    for (const char *g : {"G00", "G01", "G02", "G03", "G17", "G40", "G41", "G42", "G79", "G81", "G83", "G90", "G91", "G99", "G200"})
        EXPECT_TRUE(names.contains(QLatin1String(g))) << g;
    // indexOf returns -1 when G81 is missing, which the contains check above has already reported.
    ASSERT_TRUE(iso.chooseFunction(int(names.indexOf("G81"))).ok());
    QMap<QString, QString> g81;
    for (const CatalogueEntry &p : iso.parameters())
        g81[p.name] = p.description;
    EXPECT_EQ(g81.value("Z"), "Hloubka vrtání");
    EXPECT_EQ(g81.value("R"), "Rovina návratu (rovina R)");
    EXPECT_EQ(g81.value("F"), "Posuv vrtání");

    Catalogue dialog(CatalogueKind::Dialog);
    ASSERT_TRUE(dialog.load().ok());
    QStringList dialogNames;
    for (const CatalogueEntry &f : dialog.functions())
        dialogNames << f.name;
    for (const char *n : {"L", "C", "CC", "CR", "CT", "RND", "CHF", "APPR LT", "APPR LN", "APPR CT", "APPR LCT", "DEP LT",
                          "DEP LN", "DEP CT", "DEP LCT", "TOOL CALL", "LBL", "CALL LBL", "CYCL DEF 200", "CYCL DEF 251", "FN 0",
                          "FN 9"})
        EXPECT_TRUE(dialogNames.contains(QLatin1String(n))) << n;
}
