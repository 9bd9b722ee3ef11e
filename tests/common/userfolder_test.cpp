// The program folder of an installed copy: where it is, and how a first start
// and a new install fill the user's folder without losing what he changed.
#include "common/userfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

QByteArray h(const char *s) { return QByteArray(s); }

void put(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

QByteArray get(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(SyncStep, EachStateOfAUserFile) {
    const std::optional<QByteArray> none;
    struct Case {
        const char *what;
        std::optional<QByteArray> user, recorded;
        SyncStep step;
    } cases[] = {
        {"missing: first start or deleted", none, none, SyncStep::Copy},
        {"missing although copied before", none, h("old"), SyncStep::Copy},
        {"the copy of last time, unchanged", h("old"), h("old"), SyncStep::Replace},
        {"changed by the user", h("mine"), h("old"), SyncStep::Leave},
        {"never copied by us, differs", h("mine"), none, SyncStep::Leave},
        {"never copied by us, the same", h("new"), none, SyncStep::Record},
        {"changed to what is shipped now", h("new"), h("old"), SyncStep::Record},
    };
    for (const Case &c : cases)
        EXPECT_EQ(syncStep(h("new"), c.user, c.recorded), c.step) << c.what;
}

TEST(ShippedRecord, ReadsWhatItWritesAndSkipsDamagedLines) {
    ShippedRecord r;
    r.fingerprint = "abc123";
    r.files.insert(QStringLiteral("Language/Čeština.lng"), QByteArray(64, 'a'));
    r.files.insert(QStringLiteral("sablony/iso a.sab"), QByteArray(64, '0'));
    const ShippedRecord back = ShippedRecord::parse(r.serialise());
    EXPECT_EQ(back.fingerprint, r.fingerprint);
    EXPECT_EQ(back.files, r.files);

    const ShippedRecord damaged = ShippedRecord::parse("install fp\r\nnot a line\n" + QByteArray(63, 'a') +
                                                        " short.txt\n" + QByteArray(64, 'g') + " nothex.txt\n" +
                                                        QByteArray(64, 'b') + " good.txt\n" + QByteArray(64, 'c'));
    EXPECT_EQ(damaged.fingerprint, "fp");
    ASSERT_EQ(damaged.files.size(), 1);
    EXPECT_EQ(damaged.files.value(QStringLiteral("good.txt")), QByteArray(64, 'b'));
}

TEST(LocateProgramFolder, BuildFolderCopiedToolAndInstalledCopy) {
    QTemporaryDir root;
    const QString r = root.path() + QLatin1Char('/');
    // A build folder: the executables beside their data.
    put(r + "build/Velmora/pripony.ext", "x");
    // An install: executables in bin/, the shipped contents where the build put them.
    QDir().mkpath(r + "usr/bin");
    put(QDir::cleanPath(r + "usr/bin/" VELMORA_SHIPPED_FROM_BIN "/pripony.ext"), "x");
    // An executable copied alone into a folder of its own.
    QDir().mkpath(r + "alone/bin");
    // An install into which someone copied a program folder beside the executables.
    put(QDir::cleanPath(r + "both/bin/" VELMORA_SHIPPED_FROM_BIN "/pripony.ext"), "x");
    put(r + "both/bin/pripony.ext", "x");

    const QString home = r + "home/.local/share";
    struct Case {
        const char *exe;
        bool installed;
    } cases[] = {{"build/Velmora", false}, {"usr/bin", true}, {"alone/bin", false}, {"both/bin", false}};
    for (const Case &c : cases) {
        const ProgramLocation loc = locateProgramFolder(r + c.exe, home);
        EXPECT_EQ(loc.installed(), c.installed) << c.exe;
        if (c.installed) {
            EXPECT_EQ(loc.folder, home + "/velmora/") << c.exe;
            EXPECT_EQ(loc.shipped, QDir::cleanPath(r + "usr/bin/" VELMORA_SHIPPED_FROM_BIN) + "/");
            EXPECT_EQ(loc.plugins, QDir::cleanPath(r + "usr/bin/" VELMORA_PLUGINS_FROM_BIN) + "/");
        } else {
            EXPECT_EQ(loc.folder, r + c.exe + "/") << c.exe;
            EXPECT_TRUE(loc.shipped.isEmpty());
        }
    }
    // Without a data home (no HOME at all) an install has nowhere to go but its own folder.
    EXPECT_FALSE(locateProgramFolder(r + "usr/bin", QString()).installed());
}

class UserFolderSync : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString shipped = dir.path() + "/share/velmora/";
    QString user = dir.path() + "/home/.local/share/velmora/";

    void ship(const QString &rel, const QByteArray &bytes) { put(shipped + rel, bytes); }
    void unship(const QString &rel) { ASSERT_TRUE(QFile::remove(shipped + rel)); }
    QByteArray mine(const QString &rel) { return get(user + rel); }
    SyncReport sync() { return syncUserProgramFolder(shipped, user); }
};

TEST_F(UserFolderSync, FirstStartCopiesEverythingAndTheNextStartLooksAtNothing) {
    ship("pripony.ext", "filters");
    ship("Kody/funkce_G.txt", "G0");
    ship("Language/Cestina.lng", "[Messages]");

    const SyncReport first = sync();
    ASSERT_TRUE(first.ok()) << qPrintable(first.error->reason);
    EXPECT_FALSE(first.skipped);
    EXPECT_EQ(first.copied, QStringList({"Kody/funkce_G.txt", "Language/Cestina.lng", "pripony.ext"}));
    EXPECT_EQ(mine("Kody/funkce_G.txt"), "G0");
    EXPECT_TRUE(QFileInfo(user + "Plugin").isDir()); // for Plugin/Simdra.ini and the user's own plug-ins
    EXPECT_TRUE(QFileInfo::exists(user + shippedRecordName()));

    // The user deletes a file and changes one; the same install starts again.
    ASSERT_TRUE(QFile::remove(user + "pripony.ext"));
    put(user + "Kody/funkce_G.txt", "G0 G1");
    const SyncReport second = sync();
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(second.skipped);
    EXPECT_EQ(mine("pripony.ext"), "<missing>");
    EXPECT_EQ(mine("Kody/funkce_G.txt"), "G0 G1");
}

TEST_F(UserFolderSync, NewInstallUpdatesOnlyWhatTheUserNeverChanged) {
    ship("Language/English.lng", "v1 texts");
    ship("stroje.ini", "[Machine v1]");
    ship("sablony/iso.sab", "v1 templates");
    ship("sablony/old.sab", "dropped later");
    ship("0000.tnc", "table v1");
    ASSERT_TRUE(sync().ok());

    // The user works: a machine of his own, settings, his own template set; deletes the tool table template.
    put(user + "stroje.ini", "[Machine v1]\r\n[My mill]");
    put(user + "SetupCNC.ini", "[Editor]\r\nEnterText=N5 ");
    put(user + "sablony/mine.sab", "my templates");
    put(user + "Plugin/Simdra.ini", "[Heidenhain]\r\nRychloposuv=5000");
    ASSERT_TRUE(QFile::remove(user + "0000.tnc"));

    // A newer install: new texts, new machines, new file, one file no longer shipped.
    ship("Language/English.lng", "v2 texts");
    ship("stroje.ini", "[Machine v2]");
    ship("Kody/d_cykly.txt", "CYCL DEF");
    unship("sablony/old.sab");

    const SyncReport r = sync();
    ASSERT_TRUE(r.ok()) << qPrintable(r.error->reason);
    EXPECT_EQ(mine("Language/English.lng"), "v2 texts");               // untouched by the user: updated
    EXPECT_EQ(mine("stroje.ini"), "[Machine v1]\r\n[My mill]");          // his machines stay
    EXPECT_EQ(mine("Kody/d_cykly.txt"), "CYCL DEF");                    // new with this install
    EXPECT_EQ(mine("0000.tnc"), "table v1");                            // missing: back with the install
    EXPECT_EQ(mine("sablony/old.sab"), "dropped later");                // no longer shipped: still his
    EXPECT_EQ(mine("SetupCNC.ini"), "[Editor]\r\nEnterText=N5 ");        // written by the program: never touched
    EXPECT_EQ(mine("sablony/mine.sab"), "my templates");
    EXPECT_EQ(mine("Plugin/Simdra.ini"), "[Heidenhain]\r\nRychloposuv=5000");
    EXPECT_EQ(r.replaced, QStringList({"Language/English.lng"}));
    EXPECT_EQ(r.copied, QStringList({"0000.tnc", "Kody/d_cykly.txt"}));
    EXPECT_EQ(r.kept, QStringList({"stroje.ini"}));

    // Another install: the user's machines still win; the texts follow again.
    ship("stroje.ini", "[Machine v3]");
    ship("Language/English.lng", "v3 texts");
    ASSERT_TRUE(sync().ok());
    EXPECT_EQ(mine("stroje.ini"), "[Machine v1]\r\n[My mill]");
    EXPECT_EQ(mine("Language/English.lng"), "v3 texts");
}

TEST_F(UserFolderSync, AFirstStartCutShortIsFinishedLaterAndItsCopiesStayOurs) {
    ship("pripony.ext", "filters");
    ship("Language/English.lng", "v1 texts");
    // A start that copied one file and ended before the rest and the record.
    put(user + "Language/English.lng", "v1 texts");

    SyncReport r = sync();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.copied, QStringList({"pripony.ext"}));
    EXPECT_EQ(mine("pripony.ext"), "filters");

    // That copy is known as shipped: the next install updates it.
    ship("Language/English.lng", "v2 texts");
    r = sync();
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.replaced, QStringList({"Language/English.lng"}));
    EXPECT_EQ(mine("Language/English.lng"), "v2 texts");
}

TEST_F(UserFolderSync, AFolderThatCannotBeMadeIsNamedAndWhatIsInTheWayStays) {
    ship("pripony.ext", "filters");
    // The data home is a file, not a folder: no user (root included) can make a folder below it.
    put(dir.path() + "/home/.local/share", "a file");
    SyncReport r = sync();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->path, dir.path() + "/home/.local/share");
    EXPECT_EQ(r.error->reason, "it is a file, not a folder");
    EXPECT_EQ(get(dir.path() + "/home/.local/share"), "a file");

    // A file of the user's where a shipped folder belongs.
    ASSERT_TRUE(QFile::remove(dir.path() + "/home/.local/share"));
    put(user + "Kody", "his notes");
    ship("Kody/funkce_G.txt", "G0");
    r = sync();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->path, user + "Kody");
    EXPECT_EQ(mine("Kody"), "his notes");
    EXPECT_FALSE(QFileInfo::exists(user + shippedRecordName())); // the next start tries again
}
