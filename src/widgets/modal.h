#pragma once
// The program's own modal windows run through here, so that a test can work
// them without a nested event loop that would block it.
#include <functional>

class QDialog;

// exec() in the program. With a test driver installed, the window is shown
// instead, the driver works it (and normally presses one of its buttons),
// and a window the driver left open is closed as by its close box.
int RunModal(QDialog &dialog);

using ModalDriver = std::function<void(QDialog &)>;
void SetModalDriverForTests(ModalDriver driver);  // nullptr: exec() again
