/*
 * Ties a widget to the popup window that holds it. Each call to follow looks at the widget's
 * parent afresh, registers the listener with the first suitable window it meets, and then applies
 * the node's visibility. The destructor undoes that registration, so both share the remembered
 * window and its broadcaster.
 */
#include "PopupWindowFollower.h"

#include "model/VelmoraIdentifiers.h"
#include "model/IdentifierArguments.h"
#include "model/WidgetProperties.h"

PopupWindowFollower::PopupWindowFollower (juce::ChangeListener& widgetListener)
    : listener (widgetListener)
{
}

PopupWindowFollower::~PopupWindowFollower()
{
    // The safe pointer turns null when the window is deleted, and the plain broadcaster pointer
    // then dangles; testing window first keeps it from being used.
    if (window != nullptr && broadcaster != nullptr)
        broadcaster->removeChangeListener (&listener);
}

void PopupWindowFollower::follow (juce::Component& widget, juce::ValueTree widgetTree)
{
    auto* parent = widget.getParentComponent();
    auto* documentWindow = dynamic_cast<juce::DocumentWindow*> (parent);
    auto* parentBroadcaster = dynamic_cast<juce::ChangeBroadcaster*> (parent);

    if (documentWindow == nullptr || parentBroadcaster == nullptr)
        return;

    // Later calls skip this block, so repeated property changes never register the listener twice.
    if (window == nullptr)
    {
        parentBroadcaster->addChangeListener (&listener);
        window = documentWindow;
        broadcaster = parentBroadcaster;
    }

    // The number is truncated first, so 1.7 counts as 1 and shows the window, while 0.9 or 2 hides
    // it.
    if (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::visible)) == 1)
    {
        documentWindow->setVisible (true);
        documentWindow->toFront (true);
    }
    else
    {
        documentWindow->setVisible (false);
    }
}
