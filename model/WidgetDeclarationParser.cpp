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

#include <iterator>
#include <memory>
#include <mutex>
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

int findTypeIndex (const juce::String& typeWord)
{
    for (int i = 0; i < (int) std::size (typeTable); ++i)
        if (typeWord == typeTable[i].typeWord)
            return i;

    return -1;
}

/** The type table's defaults for the index, or none for -1 (a word the table lacks). */
TypeDefaults defaultsOfType (int typeIndex)
{
    return typeIndex >= 0 ? typeTable[typeIndex].setDefaults : nullptr;
}

/** The line's first token: up to the first blank outside double quotes, quotes kept. */
juce::String firstToken (const juce::String& line)
{
    const auto start = line.getCharPointer();
    return juce::String (start, findOutsideQuotes (start, ' '));
}

/** Everything a line's node receives before its identifiers, written row by row. */
void writeDefaultsOneByOne (juce::ValueTree widgetTree, const juce::String& typeWord, bool lineIsEmpty, TypeDefaults setDefaults, int lineIndex)
{
    writeCommonDefaults (widgetTree, lineIndex);

    if (! lineIsEmpty)
        setWidgetProperty (widgetTree, VelmoraIds::type, typeWord);

    setWidgetProperty (widgetTree, VelmoraIds::widgetArray, juce::String());

    if (setDefaults != nullptr)
        setDefaults (widgetTree, lineIndex, typeWord);
    else
        setWidgetProperty (widgetTree, VelmoraIds::type, typeWord);
}

/** What writeDefaultsOneByOne leaves in an empty node for one type word, kept once per process:
    writing a node from it costs one property set per property instead of the ~90 rows, their
    texts and the repeated writes. Values that carry the line index ("lineNumber", default names
    and channels) are kept as the text before the index.

    It is made by writing the defaults twice, at two line indices, and comparing: a property whose
    values differ must be the index itself or a text (or a list of texts) ending in it after the
    same beginning; anything else, or a different order, leaves the template unusable, and that
    type is written row by row.
*/
class DefaultsTemplate
{
public:
    DefaultsTemplate (const juce::String& typeWord, TypeDefaults setDefaults)
    {
        juce::ValueTree first ("DefaultsTemplate"), second ("DefaultsTemplate");
        writeDefaultsOneByOne (first, typeWord, false, setDefaults, firstSample);
        writeDefaultsOneByOne (second, typeWord, false, setDefaults, secondSample);

        if (first.getNumProperties() != second.getNumProperties())
            return;

        for (int i = 0; i < first.getNumProperties(); ++i)
        {
            const auto name = first.getPropertyName (i);

            if (name != second.getPropertyName (i))
                return;

            Entry entry{ name, {}, {} };

            if (! describe (first.getProperty (name), second.getProperty (name), entry))
                return;

            entries.push_back (std::move (entry));
        }

        usable = true;
    }

    bool isUsable() const noexcept { return usable; }

    /** True when none of the node's properties is one the template writes, so that writing it
        gives the same order and values as writing the rows.
    */
    bool canWriteOver (const juce::ValueTree& widgetTree) const
    {
        for (int i = 0; i < widgetTree.getNumProperties(); ++i)
            for (const auto& entry : entries)
                if (entry.name == widgetTree.getPropertyName (i))
                    return false;

        return true;
    }

    void write (juce::ValueTree& widgetTree, int lineIndex) const
    {
        const juce::String index (lineIndex);

        for (const auto& entry : entries)
        {
            if (entry.elements.empty())
            {
                widgetTree.setProperty (entry.name, valueOf (entry.value, index, lineIndex), nullptr);
                continue;
            }

            // A list of its own for every node: lists are changed in place elsewhere.
            juce::var list;

            for (const auto& element : entry.elements)
                list.append (valueOf (element, index, lineIndex));

            widgetTree.setProperty (entry.name, list, nullptr);
        }
    }

private:
    static constexpr int firstSample = 7919, secondSample = 104729;

    enum class Kind
    {
        constant,
        lineIndex,
        textBeforeLineIndex
    };

    struct Value
    {
        Kind kind = Kind::constant;
        juce::var value; // the constant, or the text before the index
    };

    struct Entry
    {
        juce::Identifier name;
        Value value;
        std::vector<Value> elements; // for a list: its elements; empty otherwise
    };

    static juce::var valueOf (const Value& value, const juce::String& index, int lineIndex)
    {
        switch (value.kind)
        {
            case Kind::lineIndex:
                return lineIndex;
            case Kind::textBeforeLineIndex:
                return value.value.toString() + index;
            case Kind::constant:
                break;
        }

        return value.value;
    }

    /** How a single (non-list) value written at the two sample indices depends on the index. */
    static bool describeSingle (const juce::var& first, const juce::var& second, Value& result)
    {
        if (first.isArray() || second.isArray() || first.isObject() || first.isBinaryData() || first.isMethod())
            return false;

        if (first.equalsWithSameType (second))
        {
            result = { Kind::constant, first };
            return true;
        }

        if (first.isInt() && second.isInt() && (int) first == firstSample && (int) second == secondSample)
        {
            result = { Kind::lineIndex, {} };
            return true;
        }

        if (! first.isString() || ! second.isString())
            return false;

        const auto firstText = first.toString(), secondText = second.toString();
        const juce::String firstIndex (firstSample), secondIndex (secondSample);

        if (! firstText.endsWith (firstIndex) || ! secondText.endsWith (secondIndex))
            return false;

        const auto before = firstText.dropLastCharacters (firstIndex.length());

        if (before != secondText.dropLastCharacters (secondIndex.length()))
            return false;

        result = { Kind::textBeforeLineIndex, before };
        return true;
    }

    static bool describe (const juce::var& first, const juce::var& second, Entry& entry)
    {
        const auto* firstList = first.getArray();
        const auto* secondList = second.getArray();

        if (firstList == nullptr && secondList == nullptr)
            return describeSingle (first, second, entry.value);

        // An empty list could not be told apart from a single value when written again.
        if (firstList == nullptr || secondList == nullptr || firstList->size() != secondList->size() || firstList->isEmpty())
            return false;

        for (int i = 0; i < firstList->size(); ++i)
        {
            Value element;

            if (! describeSingle (firstList->getReference (i), secondList->getReference (i), element))
                return false;

            entry.elements.push_back (std::move (element));
        }

        return true;
    }

    std::vector<Entry> entries;
    bool usable = false;
};

/** The template of one entry of the type table, made the first time a line of that type is parsed. */
const DefaultsTemplate& templateFor (int typeIndex)
{
    struct Slot
    {
        std::once_flag made;
        std::unique_ptr<DefaultsTemplate> defaults;
    };

    static Slot slots[std::size (typeTable)];
    auto& slot = slots[typeIndex];
    std::call_once (slot.made, [&]
                    { slot.defaults = std::make_unique<DefaultsTemplate> (typeTable[typeIndex].typeWord, typeTable[typeIndex].setDefaults); });
    return *slot.defaults;
}
} // namespace

void parseWidgetDeclaration (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex)
{
    // Any non-empty line has a first token, empty when the line starts with a blank.
    const auto typeWord = firstToken (declarationLine).trim();
    const auto typeIndex = findTypeIndex (typeWord);
    const auto* defaults = typeIndex >= 0 ? &templateFor (typeIndex) : nullptr;

    if (defaults != nullptr && defaults->isUsable() && defaults->canWriteOver (widgetTree))
        defaults->write (widgetTree, lineIndex);
    else
        writeDefaultsOneByOne (widgetTree, typeWord, declarationLine.isEmpty(), defaultsOfType (typeIndex), lineIndex);

    // The line's own word is skipped, not the node's "type": the two differ for a renamed type.
    applyIdentifiers (widgetTree, declarationLine, typeWord);
}

void writeWidgetDefaultsOneByOne (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex)
{
    const auto typeWord = firstToken (declarationLine).trim();
    writeDefaultsOneByOne (widgetTree, typeWord, declarationLine.isEmpty(), defaultsOfType (findTypeIndex (typeWord)), lineIndex);
}

juce::StringArray getDeclarationTypeWords()
{
    juce::StringArray words;

    for (const auto& entry : typeTable)
        words.add (entry.typeWord);

    return words;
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
