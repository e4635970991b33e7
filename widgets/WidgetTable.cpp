#include "WidgetTable.h"

#include "model/VelmoraIdentifiers.h"
#include "widgets/controls/VelmoraSlider.h"

namespace
{
/** A row whose widget class is still to come. */
WidgetFactoryRow pending (const juce::String& type)
{
    return { type, {}, {} };
}

std::vector<WidgetFactoryRow> makeProgramRows()
{
    using namespace VelmoraTypes;

    // In the order in which types are matched. Widget classes fill in their row's creation
    // function as they arrive.
    return {
        pending (checkbox),
        pending (combobox),
        pending (image),
        pending (line),
        { rslider, &VelmoraSlider::create, {} },
        { vslider, &VelmoraSlider::create, {} },
        { hslider, &VelmoraSlider::create, {} },
        pending (label),
        pending (groupbox),
        pending (keyboard),
        pending (keyboarddisplay),
        pending (csoundoutput),
        pending (nslider),
        pending (textbox),
        pending (texteditor),
        pending (encoder),
        pending (soundfiler),
        pending (button),
        pending (filebutton),
        pending (presetbutton),
        pending (infobutton),
        pending (optionbutton),
        pending (signaldisplay),
        pending (gentable),
        pending (xypad),
        pending (listbox),
        pending (screw),
        pending (light),
        pending (cvinput),
        pending (cvoutput),
        pending (eventsequencer),
        pending (hmeter),
        pending (vmeter),
        pending (path),
        pending (hrange),
        pending (vrange),
    };
}
} // namespace

const WidgetFactory& getProgramWidgetTable()
{
    static const WidgetFactory programTable{ makeProgramRows() };
    return programTable;
}
