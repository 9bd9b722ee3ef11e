// The template sets, pictures and help texts the program folder ships: every
// button finds its section, every Dialog cycle gets a form, a picture that
// decodes and fits the panel, and a help text.
#include "common/textfile.h"
#include "templates/logic/dialogform.h"
#include "templates/logic/jpeg.h"
#include "templates/logic/setfolder.h"
#include "templates/logic/templateset.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

const QString kProgram = QStringLiteral(VELMORA_PROGRAM_DIR "/");

QStringList shippedSets() {
    return QDir(kProgram + QStringLiteral("sablony")).entryList({QStringLiteral("*.sab")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(ShippedTemplates, AnIsoSetAndADialogSetWhoseButtonsAllInsertSomething) {
    const QStringList sets = shippedSets();
    ASSERT_GE(sets.size(), 2);
    int iso = 0, dialog = 0;
    for (const QString &f : sets) {
        SCOPED_TRACE(f.toStdString());
        const LoadResult r = loadTextFile(kProgram + QStringLiteral("sablony/") + f);
        ASSERT_TRUE(r.ok);
        TemplateSet set;
        ASSERT_TRUE(parseTemplateSet(r.lines, QString(), set));
        EXPECT_EQ(set.name + QStringLiteral(".sab"), f);
        (isIsoTemplateSet(r.lines) ? iso : dialog) += 1;
        EXPECT_GE(set.buttons.size(), 8);
        QStringList names;
        for (const TemplateButton &b : set.buttons) {
            SCOPED_TRACE(b.section.toStdString());
            EXPECT_FALSE(names.contains(b.section));
            names << b.section;
            const TemplateBody body = templateBody(r.lines, b.section, b.hint);
            EXPECT_TRUE(body.found);
            EXPECT_FALSE(body.lines.isEmpty());
            // A button is 40 pixels wide.
            EXPECT_LE(b.section.size(), 6);
        }
    }
    EXPECT_EQ(iso, 1);
    EXPECT_EQ(dialog, 1);
}

TEST(ShippedTemplates, EveryDialogCycleHasAFormAPictureAndHelp) {
    int cycles = 0;
    for (const QString &f : shippedSets()) {
        const LoadResult r = loadTextFile(kProgram + QStringLiteral("sablony/") + f);
        ASSERT_TRUE(r.ok);
        if (isIsoTemplateSet(r.lines))
            continue;
        TemplateSet set;
        parseTemplateSet(r.lines, QString(), set);
        for (const TemplateButton &b : set.buttons) {
            SCOPED_TRACE(b.hint.toStdString());
            const TemplateBody body = templateBody(r.lines, b.section, b.hint);
            const DialogForm form = buildDialogForm(body.lines);
            if (!body.lines.value(0).startsWith(QLatin1String("CYCL DEF"))) {
                EXPECT_TRUE(form.rows.isEmpty()); // program blocks go in as they stand
                continue;
            }
            ++cycles;
            // Every line after the title is a parameter with a row of its own.
            QList<bool> hasRow(body.lines.size(), false);
            for (const FormRow &row : form.rows)
                hasRow[row.line] = true;
            for (int i = 1; i < body.lines.size(); ++i)
                EXPECT_TRUE(hasRow[i]) << body.lines[i].toStdString();
            EXPECT_NE(form.style, FormStyle::None);
            QFile picture(kProgram + cyclePictureFile(b.hint));
            ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << picture.fileName().toStdString();
            const JpegDecodeResult decoded = decodeJpeg(picture.readAll());
            ASSERT_TRUE(decoded.ok()) << decoded.detail.toStdString();
            // Shipped pictures fit the panel without scrolling.
            EXPECT_LT(decoded.picture.width, 409);
            EXPECT_LT(decoded.picture.height, 314);
            const LoadResult help = loadTextFile(kProgram + cycleHelpFile(b.hint));
            ASSERT_TRUE(help.ok) << cycleHelpFile(b.hint).toStdString();
            EXPECT_GE(help.lines.size(), 5);
        }
    }
    EXPECT_GE(cycles, 10);
}
