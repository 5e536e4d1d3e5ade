#pragma once
// Option groups: a frame of option buttons with an access key in its title.
class QGroupBox;

// The frame's access key ("試験方法(&A)") puts the focus on the chosen
// button. Qt's frame goes back to the button that last had the focus, which
// need not be the chosen one any more: a Space there would change the test.
// A frame without a chosen button keeps Qt's way.
void FocusChosenOnAccessKey(QGroupBox *group);
