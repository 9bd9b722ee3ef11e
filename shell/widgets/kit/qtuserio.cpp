/*
 * Implements UserIO with Qt's standard dialogs, each parented to parent_; message boxes fall back
 * to the active window. message maps the kind to an icon and default caption, maps the Answer
 * flags to standard buttons, and maps the pressed button back to an Answer. File and folder
 * dialogs start in a folder chosen by usableFolder, and their filters pass through qtFileFilter.
 */
#include "shell/widgets/kit/qtuserio.h"

#include "shell/logic/setup.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace velmora {

namespace {

// A folder the dialogs can start in: "c:\" and other foreign folders fall back to the home folder.
QString usableFolder(const QString &folder) {
    // An existing folder is used as an absolute path. A name whose parent folder exists is kept,
    // so the dialog opens there. Anything else, including an empty string, falls back to the home
    // folder.
    if (!folder.isEmpty()) {
        const QFileInfo fi(folder);
        if (fi.isDir())
            return fi.absoluteFilePath();
        if (fi.absoluteDir().exists() && !fi.fileName().isEmpty())
            return fi.absoluteFilePath();
    }
    return QDir::homePath();
}

} // namespace

Answer QtUserIO::message(MessageKind kind, const QString &text, Buttons buttons, const QString &title) {
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    switch (kind) {
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    QString caption = title;
    if (caption.isEmpty()) {
        switch (kind) {
        case MessageKind::Error: caption = QStringLiteral("Chyba"); break;
        case MessageKind::Warning: caption = QStringLiteral("Upozornění"); break;
        case MessageKind::Information: caption = QStringLiteral("Informace"); break;
        case MessageKind::Confirmation: caption = QStringLiteral("Potvrzení"); break;
        case MessageKind::Plain: caption = QStringLiteral("Velmora"); break;
        }
    }
    box.setWindowTitle(caption);
    QString shown = text;
    // CRLF is replaced first, so "a\r\nb" gets one line break, not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    QMessageBox::StandardButtons sb;
    if (buttons & int(Answer::Yes))
        sb |= QMessageBox::Yes;
    if (buttons & int(Answer::No))
        sb |= QMessageBox::No;
    if (buttons & int(Answer::Ok))
        sb |= QMessageBox::Ok;
    if (buttons & int(Answer::Cancel))
        sb |= QMessageBox::Cancel;
    // An empty button set shows a single Ok button.
    if (!sb)
        sb = QMessageBox::Ok;
    box.setStandardButtons(sb);
    // Shows the arrow cursor over any busy cursor while the box is modal, and restores the old
    // cursor afterwards.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int r = box.exec();
    QApplication::restoreOverrideCursor();
    switch (r) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Escape or closing the box gives Cancel when Cancel was offered or there is no No button;
    // otherwise it gives No. A Yes and No box that is closed therefore answers No.
    default: return (buttons & int(Answer::Cancel)) || !(buttons & int(Answer::No)) ? Answer::Cancel : Answer::No;
    }
}

bool QtUserIO::inputText(const QString &caption, const QString &prompt, QString &value) {
    bool ok = false;
    // The value is changed only when the user accepts, so a cancel keeps the caller's text.
    const QString v = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

QString QtUserIO::openFileName(const QString &title, const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(parent_, title, usableFolder(folder), qtFileFilter(filter));
}

QStringList QtUserIO::openFileNames(const QString &title, const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileNames(parent_, title, usableFolder(folder), qtFileFilter(filter));
}

QString QtUserIO::saveFileName(const QString &title, const QString &filter, const QString &proposed, int *chosenFilter) {
    QString start = proposed;
    // A relative proposed name is placed under the home folder.
    if (QFileInfo(start).isRelative())
        start = QDir::home().filePath(start);
    const QString filters = qtFileFilter(filter);
    QString selected;
    const QString path = QFileDialog::getSaveFileName(parent_, title, start, filters, &selected);
    // Reports the chosen filter's position in the ;;-separated list, or 0 when it is not found.
    if (chosenFilter)
        *chosenFilter = qMax(0, int(filters.split(QStringLiteral(";;")).indexOf(selected)));
    return path;
}

QString QtUserIO::folderName(const QString &title, const QString &folder) {
    return QFileDialog::getExistingDirectory(parent_, title, usableFolder(folder));
}

void QtUserIO::beep() { QApplication::beep(); }

} // namespace velmora
