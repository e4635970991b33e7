#pragma once

/** Prepares the test display and tells whether windows can be created.

    A bare X server (Xvfb without a window manager) lacks the window-manager atoms that JUCE looks
    up only if they exist when it opens the display; a window then fails with BadAtom. Interning
    them from a connection of our own, kept open because the server forgets its atoms when its
    last client leaves, gives them to JUCE. Safe to call more than once.
*/
bool prepareTestDisplay();
