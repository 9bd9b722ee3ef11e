/*
 * Drives modal windows from widget tests. onModal queues a check for the next pass of the event
 * loop, which is the modal window's own loop once the command shows it, and click presses a named
 * button.
 */
#include "tests/support/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora::test {

void onModal(std::function<void(QWidget *)> drive) {
    QTimer::singleShot(0, [drive = std::move(drive)] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            ADD_FAILURE() << "no window came up";
            return;
        }
        drive(w);
        // Closing the window lets the modal loop return, so the test can go on.
        if (QApplication::activeModalWidget() == w) {
            ADD_FAILURE() << "the window was left open: " << w->objectName().toStdString();
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            else
                w->close();
        }
    });
}

void click(QWidget *window, const char *name) {
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(b) << name;
    b->click();
}

} // namespace velmora::test
