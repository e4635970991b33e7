#pragma once

#include <gtest/gtest.h>

#include "opcodes/FrameworkOpcodes.h"
#include "opcodes/PublishedWidgetTree.h"
#include "opcodes/WidgetUpdateQueue.h"

#include <csound.hpp>

#include <string>

namespace juce
{
/** Test failures show a list of texts as its texts. */
inline void PrintTo (const StringArray& texts, std::ostream* os)
{
    *os << "{ " << texts.joinIntoString (" | ") << " }";
}
} // namespace juce

/** A real engine with the program's opcodes, compiling orchestra text given by a test, with an
    optional widget tree published to the opcodes the way the processor publishes it.
*/
class OpcodeTestEngine
{
public:
    OpcodeTestEngine()
    {
        registerFrameworkOpcodes (engine.GetCsound());
        engine.CreateMessageBuffer (0);
        engine.SetOption ("-n");
        engine.SetOption ("-d");
        engine.SetOption ("-m0");
    }

    ~OpcodeTestEngine()
    {
        if (auto** slot = static_cast<std::string**> (engine.QueryGlobalVariable ("velmoraData")))
        {
            delete *slot;
            engine.DestroyGlobalVariable ("velmoraData");
        }

        if (engine.QueryGlobalVariable (widgetTreeGlobalName) != nullptr)
            engine.DestroyGlobalVariable (widgetTreeGlobalName);

        destroyWidgetUpdateQueue (engine.GetCsound());
    }

    /** Makes the tree the one the opcodes see (before compile, as the processor does). */
    void publishWidgets (juce::ValueTree tree)
    {
        widgets = tree;
        published.attach (tree);

        if (engine.QueryGlobalVariable (widgetTreeGlobalName) == nullptr)
            engine.CreateGlobalVariable (widgetTreeGlobalName, sizeof (PublishedWidgetTree*));

        *static_cast<PublishedWidgetTree**> (engine.QueryGlobalVariable (widgetTreeGlobalName)) = &published;
    }

    /** Publishes the current state of the tree, as the message thread does after a change. */
    void republish() { published.publish(); }

    /** Makes the state text global the processor makes before compiling. */
    void createStateText (const std::string& text = {})
    {
        engine.CreateGlobalVariable ("velmoraData", sizeof (std::string*));
        *static_cast<std::string**> (engine.QueryGlobalVariable ("velmoraData")) = new std::string (text);
    }

    /** The state text, or "<none>" when the global does not exist. */
    std::string stateText()
    {
        auto** slot = static_cast<std::string**> (engine.QueryGlobalVariable ("velmoraData"));
        return (slot != nullptr && *slot != nullptr) ? **slot : std::string ("<none>");
    }

    /** Compiles the orchestra (ksmps 10 unless it sets one) and starts the engine with the score. */
    bool compile (const juce::String& orchestra, const juce::String& score = "f 0 3600")
    {
        const auto header = orchestra.contains ("ksmps") ? juce::String() : juce::String ("sr = 44100\nksmps = 10\nnchnls = 1\n0dbfs = 1\n");

        if (engine.CompileOrc ((header + orchestra).toRawUTF8()) != 0)
            return false;

        if (engine.Start() != 0)
            return false;

        return engine.ReadScore (score.toRawUTF8()) == 0;
    }

    /** Runs control periods; false when the performance ended. */
    bool perform (int periods = 1)
    {
        for (int i = 0; i < periods; ++i)
            if (engine.PerformKsmps() != 0)
                return false;

        return true;
    }

    double control (const char* name)
    {
        MYFLT* storage = nullptr;
        if (csoundGetChannelPtr (engine.GetCsound(), &storage, name, CSOUND_CONTROL_CHANNEL | CSOUND_OUTPUT_CHANNEL) != 0)
            return -12345.0;
        return *storage;
    }

    void setControl (const char* name, double value) { engine.SetControlChannel (name, value); }

    juce::String text (const char* name)
    {
        std::string buffer ((size_t) juce::jmax (1, csoundGetChannelDatasize (engine.GetCsound(), name)) + 1, '\0');
        engine.GetStringChannel (name, buffer.data());
        return juce::String::fromUTF8 (buffer.c_str());
    }

    void setText (const char* name, const char* value) { engine.SetStringChannel (name, const_cast<char*> (value)); }

    /** Every message the engine printed since the last call. */
    juce::String messages()
    {
        juce::String all;
        while (engine.GetMessageCnt() > 0)
        {
            all << engine.GetFirstMessage();
            engine.PopFirstMessage();
        }
        return all;
    }

    /** The queued widget updates as "channel.identifier=value" lines ("text:" marks identifier text). */
    juce::StringArray takeQueue()
    {
        juce::StringArray lines;

        if (auto* queue = findWidgetUpdateQueue (engine.GetCsound()))
            for (const auto& entry : takeAllWidgetUpdates (*queue))
                lines.add (entry.channel + "." + (entry.isIdentifierText ? "text:" : "") + entry.identifier.toString() + "=" + describe (entry.value) + (entry.replaceable ? " (replaceable)" : ""));

        return lines;
    }

    static juce::String describe (const juce::var& value)
    {
        if (auto* elements = value.getArray())
        {
            juce::StringArray texts;
            for (const auto& element : *elements)
                texts.add ((element.isString() ? "'" + element.toString() + "'" : element.toString()));
            return "[" + texts.joinIntoString (",") + "]";
        }

        if (value.isBool())
            return (bool) value ? "true" : "false";

        return value.isString() ? "'" + value.toString() + "'" : value.toString();
    }

    Csound engine;
    PublishedWidgetTree published;
    juce::ValueTree widgets;
};
