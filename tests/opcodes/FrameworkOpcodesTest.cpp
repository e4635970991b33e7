#include "OpcodeTestEngine.h"

#include <set>
#include <tuple>

namespace
{
struct Signature
{
    const char* name; // as an instrument writes it
    const char* outputs;
    const char* inputs;
};

// The 67 entries in their order of addition.
const Signature expectedEntries[] = {
    { "strToFile", "i", "SSO" },
    { "fileToStr", "S", "S" },
    { "velmoraChannelStateSave", "i", "S" },
    { "velmoraChannelStateSave", "k", "S" },
    { "velmoraChannelStateRecall", "i", "S" },
    { "velmoraChannelStateRecall", "k", "SO" },
    { "velmoraChannelStateRecall", "k", "SS[]" },
    { "strToArray", "S[]", "SS" },
    { "strRemove", "S", "SSo" },
    { "velmoraWriteStateData", "", "iS" },
    { "velmoraReadStateData", "S", "" },
    { "velmoraGetStateValue", "i", "S" },
    { "velmoraGetStateValue", "k", "S" },
    { "velmoraGetStateValue", "k[]", "S" },
    { "velmoraGetStateValue", "i[]", "S" },
    { "velmoraGetStateValue", "S", "S" },
    { "velmoraGetStateValue", "S[]", "S" },
    { "velmoraSetStateValue", "", "Sk" },
    { "velmoraSetStateValue", "", "Si" },
    { "velmoraSetStateValue", "", "Si[]" },
    { "velmoraSetStateValue", "", "Sk[]" },
    { "velmoraSetStateValue", "", "SS" },
    { "velmoraSetStateValue", "", "SS" },
    { "velmoraSetStateValue", "", "SS[]" },
    { "velmoraSetStateValue", "", "SS[]" },
    { "velmoraSet", "", "SW" },
    { "velmoraSet", "", "SSN" },
    { "velmoraSet", "", "kSS" },
    { "velmoraSet", "", "kSSM" },
    { "velmoraSet", "", "kSSk[]" },
    { "velmoraSet", "", "kSW" },
    { "velmoraSetValue", "", "Si" },
    { "velmoraSetValue", "", "SkP" },
    { "velmoraSetValue", "", "SS" },
    { "velmoraSetValue", "", "SSk" },
    { "velmoraGetValue", "k", "S" },
    { "velmoraGetValue", "k[]", "S[]" },
    { "velmoraGetValue", "i", "S" },
    { "velmoraGetValue", "kk", "S" },
    { "velmoraGetValue", "k[]k[]", "S[]" },
    { "velmoraGetValue", "S", "S" },
    { "velmoraGetValue", "S[]", "S[]" },
    { "velmoraGetValue", "Sk", "S" },
    { "velmoraGetValue", "S[]k[]", "S[]" },
    { "velmoraGet", "k[]", "SS" },
    { "velmoraGet", "i[]", "SS" },
    { "velmoraChanged", "Sk", "S[]" },
    { "velmoraChanged", "kk", "S[]" },
    { "velmoraChanged", "kk", "S[]kM" },
    { "velmoraChanged", "Sk", "S[]kM" },
    { "velmoraGet", "S[]", "SS" },
    { "velmoraGet", "k", "SS" },
    { "velmoraGet", "i", "SS" },
    { "velmoraGet", "S", "SS" },
    { "velmoraGet", "Sk", "S" },
    { "velmoraGet", "S", "S" },
    { "velmoraGet", "kk", "S" },
    { "velmoraGet", "k", "S" },
    { "velmoraCreate", "", "SS" },
    { "velmoraCopyFile", "", "SW" },
    { "velmoraFindFiles", "S[]", "SW" },
    { "velmoraFindFiles", "S[]", "kSW" },
    { "velmoraGetFilename", "S", "S" },
    { "velmoraGetFilePath", "S", "S" },
    { "velmoraGetFileExtension", "S", "S" },
    { "velmoraGetFileNoExtension", "S", "S" },
    { "velmoraGetWidgetChannels", "S[]", "W" },
};

/** The type letters of a type string, each with its "[]" when it is an array. */
juce::StringArray typeLetters (const juce::String& types)
{
    juce::StringArray letters;
    for (int i = 0; i < types.length(); ++i)
    {
        if (types.substring (i + 1, i + 3) == "[]")
        {
            letters.add (types.substring (i, i + 3));
            i += 2;
        }
        else
            letters.add (types.substring (i, i + 1));
    }
    return letters;
}

/** A line of orchestra code that uses the entry with arguments of exactly its types. */
juce::String probeLine (const Signature& entry)
{
    juce::StringArray outputs, inputs;
    int n = 0;

    for (const auto& type : typeLetters (entry.outputs))
        outputs.add ((type.startsWith ("S") ? "S" : type.startsWith ("k") ? "k"
                                                                          : "i") +
                     juce::String ("Out") + juce::String (n++) + (type.endsWith ("[]") ? "[]" : ""));

    for (const auto& type : typeLetters (entry.inputs))
    {
        if (type == "S")
            inputs.add ("Sin");
        else if (type == "i")
            inputs.add ("iin");
        else if (type == "k")
            inputs.add ("kin");
        else if (type == "S[]")
            inputs.add ("Sins");
        else if (type == "k[]")
            inputs.add ("kins");
        else if (type == "i[]")
            inputs.add ("iins");
        else if (type == "W")
            inputs.add ("Sin, Sin");
        else if (type == "N")
            inputs.add ("iin, Sin");
        else if (type == "M")
            inputs.add ("kin");
        // "O", "o" and "P" are optional and left out
    }

    return outputs.joinIntoString (", ") + " " + entry.name + " " + inputs.joinIntoString (", ");
}

const char* probeDeclarations = "Sin = \"a\"\niin = 1\nkin = 1\nSins[] fillarray \"a\", \"b\"\nkins[] fillarray 1, 2\niins[] fillarray 1, 2\n";
} // namespace

// The engine's list of opcodes holds each of the 67 entries with its name and type strings.
TEST (FrameworkOpcodes, EveryEngineGetsAllEntriesWithTheirTypes)
{
    OpcodeTestEngine engine;
    EXPECT_EQ (getFrameworkOpcodeCount(), 67);

    std::multiset<std::tuple<std::string, std::string, std::string>> expected, registered;
    std::set<std::string> names;

    for (const auto& entry : expectedEntries)
    {
        expected.insert ({ entry.name, entry.outputs, entry.inputs });
        names.insert (entry.name);
    }

    opcodeListEntry* list = nullptr;
    const int count = csoundNewOpcodeList (engine.engine.GetCsound(), &list);
    ASSERT_GT (count, 0);

    for (int i = 0; i < count; ++i)
        if (names.count (list[i].opname) != 0)
            registered.insert ({ list[i].opname, list[i].outypes != nullptr ? list[i].outypes : "", list[i].intypes != nullptr ? list[i].intypes : "" });

    csoundDisposeOpcodeList (engine.engine.GetCsound(), list);
    EXPECT_EQ (registered, expected);
}

// Every name with every type string is usable from orchestra code: one probe per entry.
TEST (FrameworkOpcodes, EachEntryCompilesWithItsOwnArgumentTypes)
{
    for (const auto& entry : expectedEntries)
    {
        OpcodeTestEngine engine;
        const auto line = probeLine (entry);
        EXPECT_TRUE (engine.compile (juce::String ("instr 1\n") + probeDeclarations + line + "\nendin\n"))
            << line << "\n"
            << engine.messages();
    }
}

// Among entries of one name the first that fits wins: the output type picks the state getter
// (#12 "i" runs once, #13 "k" every period, #17 "S[]" is an array), and a string setter in an
// always-on instrument runs at init only (#22 comes before #23).
TEST (FrameworkOpcodes, OrderOfAdditionDecidesWhichEntryRuns)
{
    OpcodeTestEngine engine;
    engine.createStateText ("{\"n\":1.5}");
    ASSERT_TRUE (engine.compile ("instr 1\n"
                                 "iv velmoraGetStateValue \"n\"\n"
                                 "kv velmoraGetStateValue \"n\"\n"
                                 "Sv[] velmoraGetStateValue \"list\"\n"
                                 "chnset iv, \"i\"\n"
                                 "chnset kv, \"k\"\n"
                                 "klength lenarray Sv\n"
                                 "chnset klength, \"arrayLength\"\n"
                                 "ktick init 0\n"
                                 "ktick += 1\n"
                                 "Stick sprintfk \"%d\", ktick\n"
                                 "velmoraSetStateValue \"tick\", Stick\n"
                                 "endin\n",
                                 "i 1 0 10"));
    engine.perform (2);
    EXPECT_EQ (engine.control ("i"), 1.5);
    EXPECT_EQ (engine.control ("k"), 1.5);

    // The k getter follows the text every period; the i getter does not.
    auto& text = **static_cast<std::string**> (engine.engine.QueryGlobalVariable ("velmoraData"));
    text = "{\"list\":[\"a\",\"b\"],\"n\":2.5}";
    engine.perform (2);
    EXPECT_EQ (engine.control ("i"), 1.5);
    EXPECT_EQ (engine.control ("k"), 2.5);
    EXPECT_EQ (engine.control ("arrayLength"), 2.0);

    // The string setter ran once, at init, when the tick was still 0: its later values never arrive.
    engine.perform (5);
    EXPECT_EQ (engine.stateText(), "{\"list\":[\"a\",\"b\"],\"n\":2.5}");
}
