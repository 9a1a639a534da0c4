#pragma once
// What a program asked to end by a signal does first: the windows that run
// an event loop of their own (a message box, a chooser over the main
// window) end, and later boxes do not wait for a click, so the message that
// ends the main window is handled at once rather than after someone closes
// a box. The main window's own loop is left to that message.

namespace brev {

void EndModalWindowsForExit();

}  // namespace brev
