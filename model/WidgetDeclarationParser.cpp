#include "WidgetDeclarationParser.h"

#include "IdentifierDispatch.h"
#include "IdentifierTokeniser.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"
#include "defaults/ButtonDefaults.h"
#include "defaults/DecorationDefaults.h"
#include "defaults/FormDefaults.h"
#include "defaults/SliderDefaults.h"
#include "defaults/TableDefaults.h"
#include "defaults/TextWidgetDefaults.h"

#include <vector>

namespace
{
struct DefaultValue
{
    const juce::Identifier& identifier;
    juce::var value;
};

/** What every node holds before its type's defaults, in this order; "lineNumber" is written
    separately in its place, as it is the caller's line index.
*/
const std::vector<DefaultValue>& commonDefaultsBeforeLineNumber()
{
    static const std::vector<DefaultValue> rows{
        { VelmoraIds::scaleX, 1 },
        { VelmoraIds::scaleY, 1 },
        { VelmoraIds::resize, 0 },
        { VelmoraIds::presetIgnore, 0 },
        { VelmoraIds::guiMode, VelmoraWords::polling },
        { VelmoraIds::automation, 0 },
        { VelmoraIds::active, 1 },
        { VelmoraIds::isparent, 0 },
        { VelmoraIds::automatable, 0 },
        { VelmoraIds::parentDir, juce::String() },
        { VelmoraIds::manufacturer, "VelmoraAudio" },
        { VelmoraIds::imgdebug, 0 },
        { VelmoraIds::allowBoundsUpdate, 0 },
        { VelmoraIds::identChannelMessage, juce::String() },
        { VelmoraIds::popupText, juce::String() },
        { VelmoraIds::alpha, 1 },
        { VelmoraIds::visible, 1 },
        { VelmoraIds::rotate, 0.0 },
        { VelmoraIds::pivotX, 0.0 },
        { VelmoraIds::moveBehind, juce::String() },
        { VelmoraIds::pivotY, 0.0 },
    };

    return rows;
}

const std::vector<DefaultValue>& commonDefaultsAfterLineNumber()
{
    static const std::vector<DefaultValue> rows{
        { VelmoraIds::decimalplaces, 0 },
        { VelmoraIds::update, 0 },
        { VelmoraIds::arraySize, 0 },
        { VelmoraIds::plant, juce::String() },
        { VelmoraIds::baseChannel, juce::String() },
        { VelmoraIds::typeface, juce::String() },
        { VelmoraIds::mouseInteraction, 1 },
        { VelmoraIds::surrogatelinenumber, -99 },
        { VelmoraIds::valuePrefix, juce::String() },
        { VelmoraIds::valuePostfix, juce::String() },
        { VelmoraIds::filmStripImage, juce::String() },
        { VelmoraIds::filmStripFrames, 31 },
        { VelmoraIds::filmStripRemoveFrom1, 0 },
        { VelmoraIds::filmStripRemoveFrom2, 0 },
        { VelmoraIds::opcodeDir, juce::String() },
        { VelmoraIds::opcode6Dir64, juce::String() },
        { VelmoraIds::openGL, 0 },
    };

    return rows;
}

void writeRows (juce::ValueTree widgetTree, const std::vector<DefaultValue>& rows)
{
    for (const auto& row : rows)
        writeWidgetProperty (widgetTree, row.identifier, row.value);
}

void writeCommonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    writeRows (widgetTree, commonDefaultsBeforeLineNumber());
    setWidgetProperty (widgetTree, VelmoraIds::lineNumber, lineIndex);
    writeRows (widgetTree, commonDefaultsAfterLineNumber());
}

/** The node's current name followed by the line index, as the table and the stepper name themselves. */
void appendLineIndexToName (juce::ValueTree widgetTree, int lineIndex)
{
    setWidgetProperty (widgetTree, VelmoraIds::name, getWidgetStringProperty (widgetTree, VelmoraIds::name) + juce::String (lineIndex));
}

void setTableDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    juce::var colours;

    for (const auto* colourName : { "white", "cornflowerblue", "yellow", "lime", "green", "pink" })
        colours.append (juce::String (colourName));

    setWidgetProperty (widgetTree, VelmoraIds::top, 10);
    setWidgetProperty (widgetTree, VelmoraIds::left, 10);
    setWidgetProperty (widgetTree, VelmoraIds::width, 400);
    setWidgetProperty (widgetTree, VelmoraIds::height, 200);
    setWidgetProperty (widgetTree, VelmoraIds::tableNumber, 1);
    setWidgetProperty (widgetTree, VelmoraIds::drawMode, -1);
    setWidgetProperty (widgetTree, VelmoraIds::resizeMode, 0);
    setWidgetProperty (widgetTree, VelmoraIds::readOnly, 0);
    setWidgetProperty (widgetTree, VelmoraIds::tableColour, colours);
    setWidgetProperty (widgetTree, VelmoraIds::ampRange, 0);
    setWidgetProperty (widgetTree, VelmoraIds::type, VelmoraTypes::table);
    setWidgetProperty (widgetTree, VelmoraIds::stack, 0);
    appendLineIndexToName (widgetTree, lineIndex);
    setWidgetProperty (widgetTree, VelmoraIds::identChannel, juce::String());
    setWidgetProperty (widgetTree, VelmoraIds::visible, 1);
}

void setStepperDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    setWidgetProperty (widgetTree, VelmoraIds::top, 10);
    setWidgetProperty (widgetTree, VelmoraIds::left, 10);
    setWidgetProperty (widgetTree, VelmoraIds::width, 160);
    setWidgetProperty (widgetTree, VelmoraIds::height, 2);
    setWidgetProperty (widgetTree, VelmoraIds::colour, "ffffffff");
    setWidgetProperty (widgetTree, VelmoraIds::type, "stepper");
    setWidgetProperty (widgetTree, VelmoraIds::name, "stepper");
    appendLineIndexToName (widgetTree, lineIndex);
    setWidgetProperty (widgetTree, VelmoraIds::identChannel, juce::String());
    setWidgetProperty (widgetTree, VelmoraIds::visible, 1);
}

/** The host-information words are named after themselves. */
void setHostWordDefaults (juce::ValueTree widgetTree, const juce::String& typeWord)
{
    setWidgetProperty (widgetTree, VelmoraIds::name, typeWord);
    setWidgetProperty (widgetTree, VelmoraIds::type, typeWord);
}

using TypeDefaults = void (*) (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord);

struct TypeEntry
{
    const char* typeWord;
    TypeDefaults setDefaults;
};

// The defaults of each type word: every per-type setter is reached only from here.
const TypeEntry typeTable[] = {
    { "rslider", [] (juce::ValueTree w, int i, const juce::String&)
      { setRSliderDefaults (w, i); } },
    { "hslider", [] (juce::ValueTree w, int i, const juce::String&)
      { setHSliderDefaults (w, i); } },
    { "vslider", [] (juce::ValueTree w, int i, const juce::String&)
      { setVSliderDefaults (w, i); } },
    { "nslider", [] (juce::ValueTree w, int i, const juce::String&)
      { setNSliderDefaults (w, i); } },
    { "encoder", [] (juce::ValueTree w, int i, const juce::String&)
      { setEncoderDefaults (w, i); } },
    { "hrange", [] (juce::ValueTree w, int i, const juce::String&)
      { setHRangeDefaults (w, i); } },
    { "vrange", [] (juce::ValueTree w, int i, const juce::String&)
      { setVRangeDefaults (w, i); } },
    { "xypad", [] (juce::ValueTree w, int i, const juce::String&)
      { setXYPadDefaults (w, i); } },
    { "button", [] (juce::ValueTree w, int i, const juce::String&)
      { setButtonDefaults (w, i); } },
    { "checkbox", [] (juce::ValueTree w, int i, const juce::String&)
      { setCheckboxDefaults (w, i); } },
    { "optionbutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setOptionButtonDefaults (w, i); } },
    { "filebutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setFileButtonDefaults (w, i); } },
    { "infobutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setInfoButtonDefaults (w, i); } },
    { "presetbutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setPresetButtonDefaults (w, i); } },
    { "loadbutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setLoadButtonDefaults (w, i); } },
    { "sourcebutton", [] (juce::ValueTree w, int i, const juce::String&)
      { setLoadButtonDefaults (w, i); } },
    { "combobox", [] (juce::ValueTree w, int i, const juce::String&)
      { setComboBoxDefaults (w, i); } },
    { "listbox", [] (juce::ValueTree w, int i, const juce::String&)
      { setListBoxDefaults (w, i); } },
    { "label", [] (juce::ValueTree w, int i, const juce::String&)
      { setLabelDefaults (w, i); } },
    { "textbox", [] (juce::ValueTree w, int i, const juce::String&)
      { setTextBoxDefaults (w, i); } },
    { "texteditor", [] (juce::ValueTree w, int i, const juce::String&)
      { setTextEditorDefaults (w, i); } },
    { "csoundoutput", [] (juce::ValueTree w, int i, const juce::String&)
      { setCsoundOutputDefaults (w, i); } },
    { "gentable", [] (juce::ValueTree w, int i, const juce::String&)
      { setGenTableDefaults (w, i); } },
    { "soundfiler", [] (juce::ValueTree w, int i, const juce::String&)
      { setSoundfilerDefaults (w, i); } },
    { "signaldisplay", [] (juce::ValueTree w, int i, const juce::String&)
      { setSignalDisplayDefaults (w, i); } },
    { "fftdisplay", [] (juce::ValueTree w, int i, const juce::String&)
      { setSignalDisplayDefaults (w, i); } },
    { "keyboard", [] (juce::ValueTree w, int i, const juce::String&)
      { setKeyboardDefaults (w, i, false); } },
    { "keyboarddisplay", [] (juce::ValueTree w, int i, const juce::String&)
      { setKeyboardDefaults (w, i, true); } },
    { "form", [] (juce::ValueTree w, int, const juce::String&)
      { setFormDefaults (w); } },
    { "image", [] (juce::ValueTree w, int i, const juce::String&)
      { setImageDefaults (w, i); } },
    { "groupbox", [] (juce::ValueTree w, int i, const juce::String&)
      { setGroupBoxDefaults (w, i); } },
    { "eventsequencer", [] (juce::ValueTree w, int i, const juce::String&)
      { setEventSequencerDefaults (w, i); } },
    { "hmeter", [] (juce::ValueTree w, int i, const juce::String&)
      { setMeterDefaults (w, i, false); } },
    { "vmeter", [] (juce::ValueTree w, int i, const juce::String&)
      { setMeterDefaults (w, i, true); } },
    { "line", [] (juce::ValueTree w, int i, const juce::String&)
      { setLineDefaults (w, i); } },
    { "path", [] (juce::ValueTree w, int i, const juce::String&)
      { setPathDefaults (w, i); } },
    { "light", [] (juce::ValueTree w, int i, const juce::String&)
      { setLightDefaults (w, i); } },
    { "screw", [] (juce::ValueTree w, int i, const juce::String&)
      { setScrewDefaults (w, i); } },
    { "cvoutput", [] (juce::ValueTree w, int i, const juce::String& word)
      { setPortDefaults (w, i, word); } },
    { "cvinput", [] (juce::ValueTree w, int i, const juce::String& word)
      { setPortDefaults (w, i, word); } },
    { "table", [] (juce::ValueTree w, int i, const juce::String&)
      { setTableDefaults (w, i); } },
    { "stepper", [] (juce::ValueTree w, int i, const juce::String&)
      { setStepperDefaults (w, i); } },
    { "hostbpm", [] (juce::ValueTree w, int, const juce::String& word)
      { setHostWordDefaults (w, word); } },
    { "hostppqpos", [] (juce::ValueTree w, int, const juce::String& word)
      { setHostWordDefaults (w, word); } },
    { "hostplaying", [] (juce::ValueTree w, int, const juce::String& word)
      { setHostWordDefaults (w, word); } },
    { "hostrecording", [] (juce::ValueTree w, int, const juce::String& word)
      { setHostWordDefaults (w, word); } },
    { "hosttime", [] (juce::ValueTree w, int, const juce::String& word)
      { setHostWordDefaults (w, word); } },
};

TypeDefaults findTypeDefaults (const juce::String& typeWord)
{
    for (const auto& entry : typeTable)
        if (typeWord == entry.typeWord)
            return entry.setDefaults;

    return nullptr;
}

/** The line's first token: up to the first blank outside double quotes, quotes kept. */
juce::String firstToken (const juce::String& line)
{
    const auto start = line.getCharPointer();
    return juce::String (start, findOutsideQuotes (start, ' '));
}
} // namespace

void parseWidgetDeclaration (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex)
{
    writeCommonDefaults (widgetTree, lineIndex);

    // Any non-empty line has a first token, empty when the line starts with a blank.
    const auto typeWord = firstToken (declarationLine).trim();

    if (declarationLine.isNotEmpty())
        setWidgetProperty (widgetTree, VelmoraIds::type, typeWord);

    setWidgetProperty (widgetTree, VelmoraIds::widgetArray, juce::String());

    if (const auto setDefaults = findTypeDefaults (typeWord))
        setDefaults (widgetTree, lineIndex, typeWord);
    else
        setWidgetProperty (widgetTree, VelmoraIds::type, typeWord);

    // The line's own word is skipped, not the node's "type": the two differ for a renamed type.
    applyIdentifiers (widgetTree, declarationLine, typeWord);
}

juce::ValueTree parseFormDeclaration (const juce::String& line)
{
    // A line without the word can never parse as a form, and most lines of a document lack it.
    if (! line.contains (VelmoraTypes::form))
        return {};

    juce::ValueTree node ("scratch");
    parseWidgetDeclaration (node, line, 0);
    return getWidgetStringProperty (node, VelmoraIds::type) == VelmoraTypes::form ? node : juce::ValueTree();
}
