/*
 * Drives a text editor widget through key presses, double-clicks, menu actions and node changes,
 * then checks the field, the node's text and what reached the string channel. Most tests use a
 * recording host, whose ordered list of writes exposes repeated sends that a channel's last value
 * would hide; one runs a real instrument instead. Typed text travels from the field, through
 * Return or the menu, to the channel and the node. Changes to the node travel the other way, into
 * the field, and can cause a send of their own.
 */
#include "model/WidgetProperties.h"
#include "tests/widgets/WidgetFixture.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraTextEditor.h"

namespace
{
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

/** A fake host that keeps every string-channel write in order. */
struct RecordingHost : public FakeWidgetHost
{
    // Logs the write, then forwards it to the base class, so a test can check both the order of
    // writes here and the latest value in host.strings.
    void sendStringToChannel (const juce::String& channelName, const juce::String& textToSend) override
    {
        writes.add (channelName + "=" + textToSend);
        FakeWidgetHost::sendStringToChannel (channelName, textToSend);
    }

    juce::StringArray writes;
};

/** A key press as the desktop delivers it: the field's key listeners first, then the field. */
void press (VelmoraTextEditor& widget, const juce::KeyPress& key)
{
    auto& field = widget.getTextField();

    // True from the widget means it has used the key, and the field must then not see it. Calling
    // the field regardless would let one press act twice.
    if (! widget.keyPressed (key, &field))
        field.keyPressed (key);

    dispatchMessages (5); // Return reaches the field's listeners through a message
}

const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress upKey (juce::KeyPress::upKey);
const juce::KeyPress downKey (juce::KeyPress::downKey);

struct TextEditorFixture : public WidgetFixture<VelmoraTextEditor, RecordingHost>
{
    // Replaces the field's contents before pressing Return, so successive calls do not build on
    // each other's text. It suits single-line widgets, since a plain Return in a multi-line one
    // breaks the line.
    void typeAndSend (VelmoraTextEditor& widget, const juce::String& typed)
    {
        widget.getTextField().setText (typed, true);
        press (widget, returnKey);
    }

    ~TextEditorFixture() override { previousDirectory.setAsCurrentWorkingDirectory(); }

    // Taken when the fixture is built, before a test body can change the directory, so the
    // destructor can restore it even if the test never switched.
    juce::File previousDirectory{ juce::File::getCurrentWorkingDirectory() };
};
} // namespace

TEST (VelmoraTextEditorEngine, ReturnSendsTheTypedTextToARealStringChannel)
{
    OpenInstrument instrument (instrumentPlaying ("SIn chnget \"words\"\nkLength strlenk SIn\nchnset kLength, \"length\""),
                               "texteditor bounds(10, 10, 200, 30), channel(\"words\"), text(\"start\")");
    auto* widget = instrument.find<VelmoraTextEditor> ("words");
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->getTextField().getText(), "start");

    widget->getTextField().setText (juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f dich"), true);
    press (*widget, returnKey);

    EXPECT_EQ (instrument.stringChannel ("words"), juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f dich"));
    // The instrument reads the channel and writes the length only while it performs, so some audio
    // has to run before "length" is checked.
    instrument.play (256);
    // The text has 9 characters, but the two non-ASCII ones take 2 bytes each: 2 + 2 + 2 + 1 + 4 =
    // 11.
    EXPECT_EQ (instrument.channel ("length"), 11.0); // the instrument sees the UTF-8 bytes
    EXPECT_EQ (getWidgetStringProperty (instrument.processor->getWidgetTree().getChildWithProperty (Ids::name, "words"), Ids::text),
               juce::String::fromUTF8 ("gr\xc3\xbc\xc3\x9f dich"));
}

TEST_F (TextEditorFixture, SingleLineHistoryKeepsFirstCopiesAndWalksWithTheArrows)
{
    auto widget = make ("texteditor bounds(0, 0, 200, 30), channel(\"say\")");

    typeAndSend (*widget, "a");
    typeAndSend (*widget, "b");
    typeAndSend (*widget, "a");
    // The third send repeats "a", which keeps its first place instead of moving to the end. The
    // index still ends on the last entry, 1, although "a" was the text just sent.
    EXPECT_EQ (widget->getHistory(), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (widget->getHistoryIndex(), 1);
    EXPECT_EQ (host.strings["say"], "a");

    // The expected texts fit an index that is read first and moved afterwards, within 0 and 1. Up
    // shows entry 1, "b", and moves to 0; two more Ups show "a" and stay at 0. The first Down
    // therefore still shows "a" before moving to 1, and the next two show "b".
    const struct
    {
        const juce::KeyPress* key;
        const char* shown;
    } steps[]{ { &upKey, "b" }, { &upKey, "a" }, { &upKey, "a" }, { &downKey, "a" }, { &downKey, "b" }, { &downKey, "b" } };

    for (const auto& step : steps)
    {
        press (*widget, *step.key);
        EXPECT_EQ (widget->getTextField().getText(), step.shown);
    }

    // Recalling from an empty history gives an empty field.
    auto fresh = make ("texteditor bounds(0, 0, 200, 30), channel(\"other\"), text(\"typed\")");
    // "typed" came from the node and was never sent, so it is not in the history and the recall
    // wipes it from the field.
    press (*fresh, upKey);
    EXPECT_EQ (fresh->getTextField().getText(), "");
}

TEST_F (TextEditorFixture, MultiLineReturnBreaksTheLineAndCtrlReturnSends)
{
    auto widget = make ("texteditor bounds(0, 0, 200, 80), channel(\"poem\"), wrap(1)");
    auto& field = widget->getTextField();
    field.setText ("one", true);
    // The line break goes in at the caret, so the caret has to stand after "one" for the text to
    // become "one\ntwo".
    field.moveCaretToEnd();

    press (*widget, returnKey);
    field.insertTextAtCaret ("two");
    EXPECT_EQ (field.getText(), "one\ntwo");
    EXPECT_TRUE (host.writes.isEmpty()) << host.writes.joinIntoString ("#");

    // Nothing has been sent yet, so a history recall would empty the field as in the single-line
    // case. Unchanged text shows that Up is left to the caret here.
    press (*widget, upKey);
    EXPECT_EQ (field.getText(), "one\ntwo");

    press (*widget, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (host.strings["poem"], "one\ntwo");
    EXPECT_EQ (field.getText(), "one\ntwo");
}

TEST_F (TextEditorFixture, BackslashNBecomesALineBreakInTextAndInBothChannelWrites)
{
    auto node = folder.node ("texteditor bounds(0, 0, 200, 30), channel(\"say\"), text(\"same\")");
    auto widget = std::make_unique<VelmoraTextEditor> (node, &host);

    // Sending what "text" already holds writes once; a new text writes twice, the same text.
    widget->sendText();
    // Writes from the first send are dropped, so the count below covers only the repeat, when node
    // and field already agree.
    host.writes.clear();
    widget->sendText();
    EXPECT_EQ (host.writes, juce::StringArray ({ "say=same" }));

    host.writes.clear();
    // The doubled backslash makes this a typed backslash followed by the letter n, not a line
    // break.
    typeAndSend (*widget, "up\\ndown");
    EXPECT_EQ (getWidgetStringProperty (node, Ids::text), "up\ndown");
    EXPECT_EQ (widget->getTextField().getText(), "up\ndown");
    EXPECT_EQ (host.writes, juce::StringArray ({ "say=up\ndown", "say=up\ndown" }));
    // "same" was sent twice but is listed once. The typed and the converted form are different
    // strings, so both are kept, even though both channel writes carried the converted one.
    EXPECT_EQ (widget->getHistory(), juce::StringArray ({ "same", "up\\ndown", "up\ndown" }));
}

TEST_F (TextEditorFixture, APropertyChangeFromTheInstrumentSendsTheTextAgain)
{
    auto node = folder.node ("texteditor bounds(0, 0, 200, 30), channel(\"say\"), text(\"hello\"), colour(0, 0, 0)");
    VelmoraTextEditor widget (node, &host);
    widget.sendText();
    host.writes.clear();

    node.setProperty (Ids::colour, "FF102030", nullptr);
    // Even a change that has nothing to do with the text sends it once more, so an instrument that
    // recolours the widget also triggers a channel write.
    EXPECT_EQ (host.writes, juce::StringArray ({ "say=hello" })) << host.writes.joinIntoString ("#");
    EXPECT_EQ (widget.getTextField().findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff102030));

    // A new "text" from the instrument is shown and sent.
    node.setProperty (Ids::text, "from instrument", nullptr);
    EXPECT_EQ (widget.getTextField().getText(), "from instrument");
    // Only the last write is compared, so the test does not fix how many writes a new text causes.
    EXPECT_EQ (host.writes[host.writes.size() - 1], "say=from instrument");
}

TEST_F (TextEditorFixture, ReadOnlyFollowsTheNodeAndDoubleClicksToggleIt)
{
    auto node = folder.node ("texteditor bounds(0, 0, 200, 30), channel(\"say\"), readOnly(1), doubleClickTogglesEdit(1)");
    VelmoraTextEditor widget (node, &host);
    auto& field = widget.getTextField();
    EXPECT_TRUE (field.isReadOnly());

    field.mouseDoubleClick (mouseAt (field, { 5.0f, 5.0f }, 2));
    EXPECT_FALSE (field.isReadOnly());
    field.mouseDoubleClick (mouseAt (field, { 5.0f, 5.0f }, 2));
    EXPECT_TRUE (field.isReadOnly());

    // The two double-clicks have left the field read-only again, so this change has a visible
    // effect to check.
    node.setProperty (Ids::readOnly, 0, nullptr);
    EXPECT_FALSE (field.isReadOnly());

    // Without the node's permission a double-click changes nothing.
    auto plain = make ("texteditor bounds(0, 0, 200, 30), channel(\"x\"), text(\"two words\")");
    plain->getTextField().mouseDoubleClick (mouseAt (plain->getTextField(), { 5.0f, 5.0f }, 2));
    EXPECT_FALSE (plain->getTextField().isReadOnly());
    // A stock JUCE text editor selects the word under a double-click, so the empty selection shows
    // that this default is held back too.
    EXPECT_EQ (plain->getTextField().getHighlightedText(), "");
}

TEST_F (TextEditorFixture, TheMenuOffersEditingAndSending)
{
    auto widget = make ("texteditor bounds(0, 0, 200, 30), channel(\"say\"), text(\"menu text\")");
    auto& field = widget->getTextField();

    juce::PopupMenu menu;
    field.addPopupMenuItems (menu, nullptr);
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (it.getItem().isSeparator ? "-" : juce::String (it.getItem().itemID) + " " + it.getItem().text);
    // The numbers are the item IDs that performPopupMenuAction takes below, so renumbering the
    // menu also means changing those calls.
    EXPECT_EQ (items, juce::StringArray ({ "1 Cut", "2 Copy", "3 Paste", "4 Select All", "-", "5 Send text" }));

    field.performPopupMenuAction (4);
    EXPECT_EQ (field.getHighlightedText(), "menu text");
    field.performPopupMenuAction (5);
    EXPECT_EQ (host.strings["say"], "menu text");
}

TEST_F (TextEditorFixture, AFileIsShownWhenMadeAndWhenFileChangesAndTypedTextIsSent)
{
    folder.writeText ("notes.txt", "from the file");
    folder.writeText ("other.txt", "the other file");
    // Must come before the widget is made, because "notes.txt" is a relative name and is read
    // during construction. This fixture does not switch folders by itself.
    folder.scratch.folder.setAsCurrentWorkingDirectory();
    auto node = folder.node ("texteditor bounds(0, 0, 200, 30), channel(\"say\"), text(\"node text\"), file(\"notes.txt\")");
    VelmoraTextEditor widget (node, &host);
    // With both given, the file's contents win over the node's "text".
    EXPECT_EQ (widget.getTextField().getText(), "from the file");

    typeAndSend (widget, "typed");
    EXPECT_EQ (host.strings["say"], "typed");
    EXPECT_EQ (widget.getTextField().getText(), "typed");

    // Unlike the initial load, this change is also checked on the channel, where the new contents
    // replace "typed".
    node.setProperty (Ids::file, "other.txt", nullptr);
    EXPECT_EQ (widget.getTextField().getText(), "the other file");
    EXPECT_EQ (host.strings["say"], "the other file");

    // A file that is missing or a folder leaves the node's text.
    auto missing = make ("texteditor bounds(0, 0, 200, 30), channel(\"m\"), text(\"fallback\"), file(\"absent.txt\")");
    EXPECT_EQ (missing->getTextField().getText(), "fallback");
    folder.scratch.folder.getChildFile ("sub").createDirectory();
    // The path exists but is a directory, so a check for existence alone would not be enough to
    // reach the fallback.
    auto folderFile = make ("texteditor bounds(0, 0, 200, 30), channel(\"f\"), text(\"fallback\"), file(\"sub\")");
    EXPECT_EQ (folderFile->getTextField().getText(), "fallback");
}
