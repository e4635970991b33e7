#include "WidgetFactory.h"

#include "VelmoraPluginEditor.h"
#include "model/VelmoraIdentifiers.h"
#include "widgets/controls/VelmoraSlider.h"

namespace
{
/** A row whose widget class is still to come. */
WidgetFactoryRow pending (const juce::String& type, WidgetLimit limit = WidgetLimit::none, bool popup = false)
{
    return { type, {}, limit, popup, {} };
}

std::vector<WidgetFactoryRow> makeProgramRows()
{
    using namespace VelmoraTypes;

    // In the order in which types are matched. Widget classes fill in their row's creation
    // function (and attach the editor's listener there) as they arrive.
    return {
        pending (checkbox),
        pending (combobox),
        pending (image, WidgetLimit::none, true),
        pending (line),
        { rslider, &VelmoraSlider::create },
        { vslider, &VelmoraSlider::create },
        { hslider, &VelmoraSlider::create },
        pending (label),
        pending (groupbox, WidgetLimit::none, true),
        pending (keyboard, WidgetLimit::oneKeyboardPerBuild),
        pending (keyboarddisplay),
        pending (csoundoutput, WidgetLimit::oneConsolePerEditor),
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

WidgetFactory::WidgetFactory (std::vector<WidgetFactoryRow> rowsToUse)
    : rows (std::move (rowsToUse))
{
}

const WidgetFactory& WidgetFactory::getDefault()
{
    static const WidgetFactory programTable{ makeProgramRows() };
    return programTable;
}

const WidgetFactoryRow* WidgetFactory::findRow (const juce::String& type) const
{
    for (const auto& row : rows)
        if (row.type == type)
            return &row;

    return nullptr;
}

WidgetFactory WidgetFactory::withCreator (const juce::String& type, WidgetCreator creator) const
{
    auto copy = *this;

    for (auto& row : copy.rows)
        if (row.type == type)
            row.create = creator;

    return copy;
}
