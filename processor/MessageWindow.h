#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The program's modal message, for problems the user must see. */

/** Shows a modal alert titled "Velmora Message" with one "Ok" button, drawn with lookAndFeel
    (which may be null), and returns once it is closed. Without a display, or off the message
    thread, the message goes to the log instead.
*/
void showMessageWindow (const juce::String& message, juce::LookAndFeel* lookAndFeel);
