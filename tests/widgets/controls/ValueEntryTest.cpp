#include "tests/processor/WidgetSyncFixtures.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "widgets/ValueEntry.h"
#include "widgets/controls/VelmoraEncoder.h"
#include "widgets/controls/VelmoraNumberSlider.h"
#include "widgets/controls/VelmoraSlider.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace WidgetTestSupport;

namespace
{
/** Texts that hold no finite number, each of which a value entry must ignore. */
const char* const refusedTexts[]{ "nan", "NaN", "-nan", "inf", "-inf", "+Infinity", "1e999", "-1e400",
                                  "0x10", "3abc", "loud", "", "  ", "-", ".", "1e", "1.2.3", "5 5" };

/** A filmstrip of two frames in a folder of its own, so the document can name it before it loads. */
juce::File writeStrip (const TestFolder& folder)
{
    juce::Image image (juce::Image::ARGB, 10, 20, true);
    juce::Graphics (image).fillAll (juce::Colours::red);
    auto file = folder.getFile ("strip.png");
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

/** How a typed text is handed over: Enter, or the editor losing the keyboard focus. */
enum class Finish
{
    enter,
    focusLoss
};

/** Opens the label's editor, types the text into it and finishes the entry, as the user does. */
void typeInto (juce::Label& label, const juce::String& text, Finish finish)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);

    if (finish == Finish::enter)
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    else
        editor->focusLost (juce::Component::focusChangedDirectly);

    dispatchMessages (10);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr) << "the entry is finished";
}

/** How many values the host heard. */
int valuesHeard (const HostRecorder& host)
{
    return (int) std::count_if (host.events.begin(), host.events.end(), [] (const juce::String& event)
                                { return event.startsWith ("value"); });
}

/** The value box a slider's look-and-feel made. */
juce::Label* findValueBox (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

/** A playing instrument with one widget for each value entry; every value starts at 4. */
struct EntryInstrument
{
    VelmoraEncoder& encoder() const { return *instrument.find<VelmoraEncoder> ("enc"); }
    VelmoraSlider& boxSlider() const { return *instrument.find<VelmoraSlider> ("gain"); }
    VelmoraSlider& stripSlider() const { return *instrument.find<VelmoraSlider> ("strip"); }
    VelmoraNumberSlider& numberSlider() const { return *instrument.find<VelmoraNumberSlider> ("amount"); }

    /** One value entry: where the user types, the value it sets, and the channel it reaches. */
    struct Entry
    {
        juce::String name;
        std::function<juce::Label&()> label;
        std::function<double()> value;
        juce::String channel;
        bool movesHostParameter; // the encoder writes its channel itself
    };

    std::vector<Entry> entries() const
    {
        const auto sliderValue = [] (juce::Slider& slider)
        { return [&slider]
          { return slider.getValue(); }; };

        return {
            { "encoder label", [this]() -> juce::Label&
              { return encoder().valueLabel; },
              [this]
              { return (double) encoder().currentValue; },
              "enc", false },
            { "slider value box", [this]() -> juce::Label&
              { return *findValueBox (boxSlider().slider); },
              sliderValue (boxSlider().slider), "gain", true },
            { "filmstrip value label", [this]() -> juce::Label&
              { return stripSlider().valueLabel; },
              sliderValue (stripSlider().slider), "strip", true },
            { "number slider box", [this]() -> juce::Label&
              { return *findValueBox (numberSlider().slider); },
              sliderValue (numberSlider().slider), "amount", true },
        };
    }

    TestFolder images;
    const juce::File strip = writeStrip (images);
    OpenInstrument instrument{
        instrumentPlaying ("kenc chnget \"enc\"\nouts a(kenc), a(kenc)"),
        "form size(400, 300)\n"
        "encoder bounds(0, 0, 90, 90) channel(\"enc\") range(0, 10, 4, 1, 1) valuePostfix(\" dB\") popupPrefix(\"v \")\n"
        "rslider bounds(100, 0, 90, 90) channel(\"gain\") range(0, 10, 4) valueTextBox(1) valuePostfix(\" dB\")\n"
        "hslider bounds(0, 100, 200, 40) channel(\"strip\") range(0, 10, 4) valueTextBox(1) valuePostfix(\" dB\") filmstrip(\"" +
            strip.getFullPathName() + "\", 2)\n"
                                      "nslider bounds(0, 150, 80, 30) channel(\"amount\") range(0, 10, 4) valuePostfix(\" dB\")"
    };
};
} // namespace

//==============================================================================
TEST (ValueEntry, OnlyOneFiniteDecimalNumberIsANumber)
{
    struct Case
    {
        const char* text;
        double number;
    };

    for (const auto& c : { Case{ "3", 3.0 }, Case{ "  3 ", 3.0 }, Case{ "-2.5", -2.5 }, Case{ "+4", 4.0 }, Case{ ".5", 0.5 },
                           Case{ "5.", 5.0 }, Case{ "-.25", -0.25 }, Case{ "1e3", 1000.0 }, Case{ "2.5E-1", 0.25 },
                           Case{ "1e-400", 0.0 }, Case{ "7 dB", 7.0 }, Case{ "7dB", 7.0 }, Case{ " 7 DB ", 7.0 } })
    {
        const auto number = readEnteredNumber (c.text, " dB");
        ASSERT_TRUE (number.has_value()) << c.text;
        EXPECT_DOUBLE_EQ (*number, c.number) << c.text;
    }

    for (const auto* text : refusedTexts)
        EXPECT_FALSE (readEnteredNumber (text, " dB").has_value()) << '"' << text << '"';

    // The postfix is taken off only at the end, and only the widget's own.
    EXPECT_FALSE (readEnteredNumber ("dB 7", " dB").has_value());
    EXPECT_FALSE (readEnteredNumber ("7 Hz", " dB").has_value());
    EXPECT_FALSE (readEnteredNumber ("7 dB", {}).has_value());

    // Digits of other scripts are no decimal digits here, whatever the locale says.
    EXPECT_FALSE (readEnteredNumber (juce::String (juce::CharPointer_UTF8 ("\xd9\xa3"))).has_value());
}

TEST (ValueEntry, TextThatIsNoFiniteNumberLeavesEveryEntryAsItWas)
{
    EntryInstrument widgets;
    auto& instrument = widgets.instrument;
    instrument.letWidgetsFollowChannels();

    for (const auto& entry : widgets.entries())
    {
        auto* holder = instrument.processor->findPluginParameter (entry.channel);
        ASSERT_NE (holder, nullptr) << entry.name;
        HostRecorder host (*holder->hostParameter);

        const auto shown = entry.label().getText();
        const auto value = entry.value();
        const auto sent = instrument.channel (entry.channel);
        ASSERT_NEAR (value, 4.0, 1.0e-6) << entry.name;
        ASSERT_NEAR (sent, 4.0, 1.0e-6) << entry.name;
        ASSERT_TRUE (shown.startsWith ("4")) << entry.name << ": " << shown;

        for (const auto finish : { Finish::enter, Finish::focusLoss })
        {
            for (const auto* text : refusedTexts)
            {
                typeInto (entry.label(), text, finish);
                EXPECT_EQ (entry.value(), value) << entry.name << " \"" << text << '"';
                EXPECT_EQ (entry.label().getText(), shown) << entry.name << " \"" << text << "\" shows the value again";
                EXPECT_EQ (instrument.channel (entry.channel), sent) << entry.name << " \"" << text << '"';
            }
        }

        EXPECT_EQ (valuesHeard (host), 0) << entry.name;

        // A number still goes through, clamped into the range, with the widget's postfix or without.
        for (const auto& [text, expected] : { std::pair<const char*, double> (" 2.5 dB ", 2.5), { "7.5e-1", 0.75 }, { "1e3", 10.0 } })
        {
            typeInto (entry.label(), text, Finish::enter);
            EXPECT_NEAR (entry.value(), expected, 1.0e-6) << entry.name << " \"" << text << '"';
            EXPECT_NEAR (instrument.channel (entry.channel), expected, 1.0e-6) << entry.name << " \"" << text << '"';
        }

        EXPECT_EQ (valuesHeard (host), entry.movesHostParameter ? 3 : 0) << entry.name;
    }

    // The encoder's bubble never showed a refused text, and its later drags start from a number.
    auto& encoder = widgets.encoder();
    EXPECT_FALSE (encoder.popupBubble.getShownText().containsIgnoreCase ("nan"));
    EXPECT_FALSE (encoder.popupBubble.getShownText().containsIgnoreCase ("inf"));
    typeInto (encoder.valueLabel, "nan", Finish::enter);
    dragThrough (encoder, { 20.0f, 40.0f }, { { 20.0f, 30.0f } });
    EXPECT_EQ (encoder.currentValue, 11.0f) << "10, the last number typed, and one step up";
    EXPECT_EQ (instrument.channel ("enc"), 11.0);
    const auto played = instrument.play (256);
    EXPECT_FLOAT_EQ (played.getSample (0, 255), 11.0f);
}
