#pragma once
// Driving windows in the widget tests: the one a command shows modally, its
// buttons and its components by name.
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace velmora::test {

// Runs `drive` on the window that the next command shows modally, once it is
// up; fails when none comes up or when `drive` leaves it open (it is then
// rejected, so that the test ends instead of waiting).
void onModal(std::function<void(QWidget *)> drive);

// Clicks the button named `name` in `window`; fails when there is none.
void click(QWidget *window, const char *name);

// The component named `name` of type T in `parent`; fails (and gives null) when there is none.
template <class T>
T *child(QObject *parent, const char *name) {
    T *c = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(c) << name;
    return c;
}

} // namespace velmora::test
