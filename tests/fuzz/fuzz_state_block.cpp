// Feeds arbitrary bytes to the saved-state decoder and, when they decode, applies the state to a
// widget tree of every kind the state keeps: nothing may crash, hang or grow without bound.

#include "model/WidgetDeclarationParser.h"
#include "state/VelmoraPluginState.h"

#include <cstddef>
#include <cstdint>

// C linkage keeps the name unmangled, which is how the libFuzzer driver finds the function.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace
{
/** A processor's side of the state with no engine: the tree and the names, nothing more. */
struct TreeOnlyHost : public PluginStateHost
{
    TreeOnlyHost()
    {
        // The channel names include some with spaces, which cannot serve as XML names as they
        // stand, and widgets with two channels beside those with one.
        const char* lines[] = { "form size(100, 100)",
                                "rslider channel(\"gain\") name(\"gain\") range(0, 1, 0.5)",
                                "texteditor channel(\"note\") text(\"plain\")",
                                "rslider channel(\"level one\") name(\"level\") range(0, 1, 0.5)",
                                "xypad channel(\"padX\", \"padY\") name(\"pad\")",
                                "xypad channel(\"pad x\", \"pad y\") name(\"spaced\")",
                                "hrange channel(\"low\", \"high\") name(\"band\") range(0, 1, 0.2:0.8)",
                                "combobox channel(\"PluginResizerCombBox\") items(\"50%\", \"100%\")",
                                "combobox channel(\"chooser\") fileType(\"*.snaps\")",
                                "combobox channel(\"sample\") channelType(\"string\")",
                                "filebutton channel(\"open\") file(\"a.wav\")",
                                "presetbutton channel(\"presets\")" };
        int index = 0;

        for (const auto* line : lines)
        {
            // The index names the node and is passed on as its line number, so it is advanced only
            // in the parse call below. The node joins the tree before it is parsed.
            juce::ValueTree node ("WidgetFromLine_" + juce::String (index));
            tree.appendChild (node, nullptr);
            parseWidgetDeclaration (node, line, index++);
        }
    }

    // The returned juce::ValueTree refers to the same tree, so what a restore changes is what the
    // later save reads.
    juce::ValueTree getStateWidgetTree() override { return tree; }
    juce::File getStateDocumentFolder() const override { return juce::File::getSpecialLocation (juce::File::tempDirectory); }
    bool hasStateEngine() const override { return false; }
    juce::String readStateStringChannel (const juce::String&) override { return {}; }
    void writeStateStringChannel (const juce::String&, const juce::String&) override {}
    void setStateParameters (const juce::String&, float) override {}
    // The JSON text and the preset name are kept in memory, so restored values can take part in
    // the save that follows.
    std::optional<juce::String> getStateJsonText() override { return json; }
    void setStateJsonText (const juce::String& text) override { json = text; }
    juce::String getStatePresetName() const override { return presetName; }
    void setStatePresetName (const juce::String& name) override { presetName = name; }
    void setStateResizeComboIndex (int) override {}

    // Member initialisers run before the constructor body, which already appends to this tree.
    juce::ValueTree tree{ "VelmoraWidgetData" };
    juce::String json, presetName;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<juce::XmlElement> element;

    // The decoder takes an int, so the size is limited before the cast; a larger one could turn
    // negative.
    if (VelmoraPluginState::decodeStateBlock (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max()), element).failed())
    {
        if (element != nullptr)
            __builtin_trap(); // a failed decode hands out nothing

        return 0;
    }

    // A fresh host for each input keeps one run from influencing the next. It is declared before
    // the state that is built on it and so outlives it.
    TreeOnlyHost host;
    VelmoraPluginState state (host);
    state.restorePluginState (element.get());

    // Whatever was restored saves and decodes again.
    juce::MemoryBlock block;
    state.getStateInformation (block);
    std::unique_ptr<juce::XmlElement> again;

    // The check asks only that the saved block decodes, not that it equals the input, which may
    // hold values the widgets do not take over unchanged.
    if (VelmoraPluginState::decodeStateBlock (block.getData(), (int) block.getSize(), again).failed())
        __builtin_trap();

    return 0;
}
