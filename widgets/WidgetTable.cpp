/*
 * Builds the table that links each widget type word to the function creating its widget, and hands
 * the same table to every caller. The rows are assembled once, on the first request, and wrapped
 * in a constant factory that stays in place for the rest of the run. Each row holds the address of
 * a creation function, so building the table makes no widget; that happens when a row's function
 * is called. A new widget type needs its class header included here and a row of its own.
 */
#include "WidgetTable.h"

#include "model/VelmoraIdentifiers.h"
#include "widgets/controls/VelmoraButton.h"
#include "widgets/controls/VelmoraCheckbox.h"
#include "widgets/controls/VelmoraComboBox.h"
#include "widgets/controls/VelmoraCsoundConsole.h"
#include "widgets/controls/VelmoraEncoder.h"
#include "widgets/controls/VelmoraFileButton.h"
#include "widgets/controls/VelmoraInfoButton.h"
#include "widgets/controls/VelmoraLabel.h"
#include "widgets/controls/VelmoraListBox.h"
#include "widgets/controls/VelmoraNumberSlider.h"
#include "widgets/controls/VelmoraOptionButton.h"
#include "widgets/controls/VelmoraPresetButton.h"
#include "widgets/controls/VelmoraRangeSlider.h"
#include "widgets/controls/VelmoraSlider.h"
#include "widgets/controls/VelmoraTextBox.h"
#include "widgets/controls/VelmoraTextEditor.h"
#include "widgets/displays/VelmoraEventSequencer.h"
#include "widgets/displays/VelmoraGenTable.h"
#include "widgets/displays/VelmoraGroupBox.h"
#include "widgets/displays/VelmoraImage.h"
#include "widgets/displays/VelmoraKeyboard.h"
#include "widgets/displays/VelmoraKeyboardDisplay.h"
#include "widgets/displays/VelmoraLight.h"
#include "widgets/displays/VelmoraMeter.h"
#include "widgets/displays/VelmoraPath.h"
#include "widgets/displays/VelmoraPort.h"
#include "widgets/displays/VelmoraScrew.h"
#include "widgets/displays/VelmoraSoundfiler.h"
#include "widgets/displays/VelmoraXYPad.h"
#include "widgets/displays/VelmoraSignalDisplay.h"

namespace
{
/** A row whose widget class is still to come. */
WidgetFactoryRow pending (const juce::String& type)
{
    return { type, {}, {} };
}

// Type words and classes do not pair one to one. The three slider types share one creation
// function, as do the two ports, the two meters and the two range sliders, so those functions
// receive more than one type. Image and line go the other way: one class offers a separate
// creation function for each. The third field is left empty in every row.
std::vector<WidgetFactoryRow> makeProgramRows()
{
    using namespace VelmoraTypes;

    // In the order in which types are matched. Widget classes fill in their row's creation
    // function as they arrive.
    return {
        { checkbox, &VelmoraCheckbox::create, {} },
        { combobox, &VelmoraComboBox::create, {} },
        { image, &VelmoraImage::createImage, {} },
        { line, &VelmoraImage::createLine, {} },
        { rslider, &VelmoraSlider::create, {} },
        { vslider, &VelmoraSlider::create, {} },
        { hslider, &VelmoraSlider::create, {} },
        { label, &VelmoraLabel::create, {} },
        { groupbox, &VelmoraGroupBox::create, {} },
        { keyboard, &VelmoraKeyboard::create, {} },
        { keyboarddisplay, &VelmoraKeyboardDisplay::create, {} },
        { csoundoutput, &VelmoraCsoundConsole::create, {} },
        { nslider, &VelmoraNumberSlider::create, {} },
        { textbox, &VelmoraTextBox::create, {} },
        { texteditor, &VelmoraTextEditor::create, {} },
        { encoder, &VelmoraEncoder::create, {} },
        { soundfiler, &VelmoraSoundfiler::create, {} },
        { button, &VelmoraButton::create, {} },
        { filebutton, &VelmoraFileButton::create, {} },
        { presetbutton, &VelmoraPresetButton::create, {} },
        { infobutton, &VelmoraInfoButton::create, {} },
        { optionbutton, &VelmoraOptionButton::create, {} },
        { signaldisplay, &VelmoraSignalDisplay::create, {} },
        { gentable, &VelmoraGenTable::create, {} },
        { xypad, &VelmoraXYPad::create, {} },
        { listbox, &VelmoraListBox::create, {} },
        { screw, &VelmoraScrew::create, {} },
        { light, &VelmoraLight::create, {} },
        { cvinput, &VelmoraPort::create, {} },
        { cvoutput, &VelmoraPort::create, {} },
        { eventsequencer, &VelmoraEventSequencer::create, {} },
        { hmeter, &VelmoraMeter::create, {} },
        { vmeter, &VelmoraMeter::create, {} },
        { path, &VelmoraPath::create, {} },
        { hrange, &VelmoraRangeSlider::create, {} },
        { vrange, &VelmoraRangeSlider::create, {} },
    };
}
} // namespace

const WidgetFactory& getProgramWidgetTable()
{
    // A static local is constructed when control first reaches it, and C++ makes simultaneous
    // first calls wait for that one construction. The returned reference therefore stays valid
    // until static objects are destroyed at exit, and callers can keep it without copying the
    // rows.
    static const WidgetFactory programTable{ makeProgramRows() };
    return programTable;
}
