#pragma once

namespace velmora {

// An installed Velmora: tells the desktop which menu entry and icon it runs
// under, and makes or brings up to date the user's program folder before
// anything reads it. False, after telling the user which folder and why, when
// the folder cannot be made or written: the program then ends before the user
// could change anything that would be lost.
bool prepareInstalledRun();

} // namespace velmora
