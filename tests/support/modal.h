#pragma once
// Driving the windows a command shows modally, for the widget tests.
#include <QString>
#include <functional>

class QWidget;

namespace velmora::test {

// Runs `drive` on the window that the next command shows modally, once it is
// up; fails when none comes up or when `drive` leaves it open (it is then
// rejected, so that the test ends instead of waiting).
void onModal(std::function<void(QWidget *)> drive);

// Clicks the button named `name` in `window`; fails when there is none.
void click(QWidget *window, const char *name);

} // namespace velmora::test
