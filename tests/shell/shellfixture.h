/*
 * Builds the gtest fixture each widget test uses to bring up the editor window over a temporary
 * program folder. SetUp copies the Czech language file and four keyword lists there and selects
 * the language. The test then writes its programs with program() and calls start(), and TearDown
 * destroys the window before clearing the language. The helpers drive the window from outside
 * through named host actions, key presses sent straight to a widget, and a close event whose
 * acceptance is reported back.
 */
#pragma once
// The main window in a scratch program folder, with scripted answers to every question.
#include "common/language.h"
#include "shell/logic/userio.h"
#include "shell/widgets/document.h"
#include "shell/widgets/documents.h"
#include "shell/widgets/filebrowser.h"
#include "shell/widgets/host.h"
#include "shell/widgets/statuspanels.h"
#include "shell/widgets/tfeditor.h"
#include "tests/support/testutil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::test {

// A program folder with the Czech language file applied, the shipped keyword
// lists (which the settings dialog reads) and an optional SetupCNC.ini.
class Shell : public ::testing::Test {
protected:
    // Declared first, so the temporary folder becomes the program folder before anything else in
    // the fixture exists.
    ScratchFolder folder;
    ScriptedUserIO io;
    std::unique_ptr<TFEditor> w;

    void SetUp() override {
        QDir().mkpath(folder.file("Language"));
        QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/Language/Cestina.lng"), folder.file("Language/Cestina.lng"));
        QDir().mkpath(folder.file("Kody"));
        for (const char *f : {"Kody/funkce_G.txt", "Kody/funkce_M.txt", "Kody/d_cykly.txt", "Kody/d_funkce_m.txt"})
            QFile::copy(QStringLiteral(VELMORA_PROGRAM_DIR "/") + QLatin1String(f), folder.file(f));
        setCurrentLanguageFile("Cestina.lng");
    }
    void TearDown() override {
        w.reset();
        setCurrentLanguageFile(QString());
    }
    void start() {
        // The window asks its questions through the scripted io, and shownTexts later reads the
        // texts that io holds in shown.
        w = std::make_unique<TFEditor>(&io);
        w->applyStoredLayout();
        w->finishStartup();
    }
    QString program(const QString &name, const QStringList &lines) {
        folder.write(name, cp1250Lines(lines));
        return folder.file(name);
    }
    void trigger(const char *name) { w->host().action(QString::fromLatin1(name))->trigger(); }
    static void type(QWidget *target, int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }
    bool closeProgram() {
        // A new QCloseEvent starts accepted, so false means the window's handler ignored it and
        // the window stays open.
        QCloseEvent e;
        QApplication::sendEvent(w.get(), &e);
        return e.isAccepted();
    }
    QStringList shownTexts() const {
        QStringList out;
        for (const auto &s : io.shown)
            out << s.text;
        return out;
    }
};


} // namespace velmora::test
