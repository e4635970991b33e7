/*
 * Keeps one JSON text per engine, in a string reached through an engine global, and lets
 * instruments replace, merge, read and edit it by key. A set parses the whole text, changes one
 * top-level member and writes the whole text back; a get parses the text again and copies one
 * member out, so no parsed form is kept between calls. Setters make the global when it is missing,
 * while the other opcodes work only with one that exists. The pass number, 1 at init and 2 at
 * performance time, decides which kind of error an empty key is reported as.
 */
#include "JsonStateOpcodes.h"

#include "JsonText.h"

#include <string>

namespace JsonStateOpcodes
{
namespace
{
    constexpr const char* globalName = "velmoraData";

    using OpcodeSupport::engineOf;

    // The global holds a pointer to the text, not the text itself. Null covers both an engine
    // without the global and a global whose pointer is not yet set.
    std::string* findStateText (csnd::Csound* csound)
    {
        auto* slot = static_cast<std::string**> (csound->query_global_variable (globalName));
        return slot != nullptr ? *slot : nullptr;
    }

    /** The state text, made with its global when the engine has none yet. */
    std::string& stateTextCreatingIt (csnd::Csound* csound)
    {
        auto** slot = static_cast<std::string**> (csound->query_global_variable (globalName));

        if (slot == nullptr)
        {
            csound->create_global_variable (globalName, sizeof (std::string*));
            // Creating the global does not hand back its address, so it is looked up again. The
            // engine clears the new memory, which makes the pointer null and leads to the string
            // being made below.
            slot = static_cast<std::string**> (csound->query_global_variable (globalName));
            csound->message ("Creating new internal state object...\n");
        }

        if (*slot == nullptr)
            *slot = new std::string();

        return **slot;
    }

    void report (csnd::Csound* csound, OPDS* opcode, int pass, const std::string& text)
    {
        if (pass == 2)
            csound->perf_error (text, opcode);
        else
            csound->init_error (text);
    }

    /** The stored text parsed as an object to change; false (and a message) when it is no object. */
    bool storedObject (csnd::Csound* csound, const std::string& stored, nlohmann::json& object)
    {
        // A state that was only just made is empty text, which is not valid JSON; taking it as an
        // empty object lets the first set succeed.
        if (stored.empty())
        {
            object = nlohmann::json::object();
            return true;
        }

        // Valid text of another kind can be stored too, since WriteStateData's replace mode
        // accepts any JSON, for example [1,2].
        if (JsonText::parse (stored, object) && object.is_object())
            return true;

        // Replacing it would lose what the instrument stored; it stays until written anew.
        csound->message ("Internal state is not a JSON object, nothing was set:" + OpcodeSupport::quotedForMessage (stored) + "\n");
        return false;
    }

    // Reads, changes and writes back in one call: with {"a":1} stored, the key b and the value 2.0
    // leave {"a":1,"b":2.0}. makeValue is called before this returns and only once the stored text
    // has proved to be an object, so it may refer to the caller's locals.
    template <typename MakeValue>
    void setMember (csnd::Csound* csound, const char* key, MakeValue&& makeValue)
    {
        // A reference to the engine's own string: assigning to it below changes the state for all
        // instruments.
        auto& stored = stateTextCreatingIt (csound);
        nlohmann::json object;

        if (! storedObject (csound, stored, object))
            return;

        // Adds the member when it is absent and otherwise replaces its whole value, whatever kind
        // that was.
        object[std::string (key)] = makeValue();
        stored = JsonText::write (object);
    }

    /** The state text a getter reads, after reporting an empty key; null (with a message) while the
        engine holds no state.
    */
    const std::string* stateTextForKey (csnd::Csound* csound, OPDS* opcode, int pass, const char* key)
    {
        if (*key == 0)
            report (csound, opcode, pass, "Key is empty\n");

        const auto* stored = findStateText (csound);

        if (stored == nullptr)
            csound->message ("Internal JSON global var is not valid.\n");

        return stored;
    }

    /** The top-level member of that key, or null when the text holds no object with it. */
    const nlohmann::json* findMember (const nlohmann::json& document, const char* key)
    {
        if (! document.is_object())
            return nullptr;

        const auto found = document.find (std::string (key));
        // The pointer leads into the document, so the caller must keep the document alive and
        // unchanged while using it.
        return found != document.end() ? &*found : nullptr;
    }
} // namespace

//==============================================================================
int WriteStateData::init()
{
    const auto& textArgument = args.str_data (1);
    const std::string text (OpcodeSupport::textOf (textArgument));

    if (text.empty())
        csound->init_error ("JSON string is empty:\n");

    auto* stored = findStateText (csound);

    if (stored == nullptr)
    {
        csound->message ("Internal JSON global var is not valid.\n");
        return OK;
    }

    nlohmann::json incoming;

    // Parsed into a separate value, so bad input leaves the stored text as it was.
    if (! JsonText::parse (text, incoming))
    {
        csound->init_error ("Invalid JSON data:" + OpcodeSupport::quotedForMessage (text) + "\n");
        return OK;
    }

    // The mode is cut to a whole number first: 1.9 merges, while 0.9, 2 and NaN replace.
    if (OpcodeSupport::truncated (args[0]) == 1)
    {
        nlohmann::json merged;

        // Stored text that is empty, invalid or no object cannot be merged into, so the merge
        // starts from an empty object and the old text is lost.
        if (! JsonText::parse (*stored, merged) || ! merged.is_object())
            merged = nlohmann::json::object();

        if (! incoming.is_object())
        {
            csound->init_error ("Only a JSON object can be merged into the internal state:" + OpcodeSupport::quotedForMessage (text) + "\n");
            return OK;
        }

        // The merge goes one level deep: {"a":{"x":1},"b":2} merged with {"a":{"y":3}} gives
        // {"a":{"y":3},"b":2}, without x.
        for (auto& member : incoming.items())
            merged[member.key()] = member.value();

        *stored = JsonText::write (merged);
    }
    else
    {
        *stored = JsonText::write (incoming);
    }

    return OK;
}

int ReadStateData::init()
{
    auto* stored = findStateText (csound);

    if (stored == nullptr)
    {
        csound->message ("There was a problem reading internal state data\n");
        return OK;
    }

    if (stored->empty())
        csound->message ("No data, temporary or persistent, has been written to internal state...\n");

    // The text is copied without being parsed, so an empty state gives an empty string.
    OpcodeSupport::assignText (csound, outargs.str_data (0), stored->data(), stored->size());
    return OK;
}

//==============================================================================
int GetNumber::run (int pass)
{
    const char* key = OpcodeSupport::textOf (inargs.str_data (0));

    const auto* stored = stateTextForKey (csound, this, pass, key);

    if (stored == nullptr)
        return OK;

    // The whole text is parsed on every pass, so at performance time the cost grows with the size
    // of the state, not of the member.
    nlohmann::json document;

    if (! JsonText::parse (*stored, document))
    {
        csound->message ("Invalid JSON data:" + OpcodeSupport::quotedForMessage (*stored) + "\n");
        // The value -1 stands for text that does not parse, which includes a state still empty. A
        // missing key takes the other way and leaves the output unchanged.
        outargs[0] = -1.0;
        return OK;
    }

    // Only a number written in floating form counts; integers and other kinds leave the output.
    if (const auto* member = findMember (document, key); member != nullptr && member->is_number_float())
        outargs[0] = member->get<double>();

    return OK;
}

int GetNumberArray::run (int pass)
{
    const char* key = OpcodeSupport::textOf (inargs.str_data (0));

    const auto* stored = stateTextForKey (csound, this, pass, key);

    if (stored == nullptr)
        return OK;

    auto* output = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    nlohmann::json document;

    if (! JsonText::parse (*stored, document))
    {
        // The same -1 as for a single number, given as an array of one element.
        OpcodeSupport::sizeArray (csound, output, 1);
        output->data[0] = -1.0;
        return OK;
    }

    const auto* member = findMember (document, key);

    // An absent member or one of another kind leaves the output array with its former size and
    // contents.
    if (member == nullptr || ! member->is_array())
        return OK;

    // The cap keeps the array's size in bytes within an int.
    OpcodeSupport::sizeArray (csound, output, (int) juce::jmin<std::size_t> (member->size(), (std::size_t) std::numeric_limits<int>::max() / sizeof (MYFLT)));

    int i = 0;
    for (const auto& element : *member)
    {
        if (i >= OpcodeSupport::elementCount (output))
            break;

        // Integers count here, unlike in GetNumber, and other kinds keep their place as 0:
        // [1,"a",2.5] gives 1, 0, 2.5.
        output->data[i++] = element.is_number() ? element.get<double>() : 0.0;
    }

    return OK;
}

int GetString::init()
{
    const char* key = OpcodeSupport::textOf (inargs.str_data (0));

    // An empty key is not reported here and leaves the output as it was, whereas a key that is not
    // found gives an empty string.
    if (*key == 0)
        return OK;

    auto* stored = findStateText (csound);

    if (stored == nullptr)
    {
        csound->message ("Internal JSON global var is not valid.\n");
        return OK;
    }

    nlohmann::json document;
    std::string form;

    if (JsonText::parse (*stored, document))
        if (const auto* member = findMember (document, key); member != nullptr && member->is_string())
            form = JsonText::write (*member);

    OpcodeSupport::assignText (csound, outargs.str_data (0), form.data(), form.size());
    return OK;
}

int GetStringArray::run (int pass)
{
    const char* key = OpcodeSupport::textOf (inargs.str_data (0));

    const auto* stored = stateTextForKey (csound, this, pass, key);

    if (stored == nullptr)
        return OK;

    auto* output = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    nlohmann::json document;

    if (! JsonText::parse (*stored, document))
    {
        csound->message ("Invalid JSON data:" + OpcodeSupport::quotedForMessage (*stored) + "\n");
        OpcodeSupport::sizeArray (csound, output, 1);
        OpcodeSupport::assignText (csound, OpcodeSupport::stringElements (output)[0], "");
        return OK;
    }

    const auto* member = findMember (document, key);

    if (member == nullptr || ! member->is_array())
        return OK;

    // The output gets a slot for each element of the member, strings or not, up to 16,777,216.
    const int count = (int) juce::jmin<std::size_t> (member->size(), 1u << 24);
    OpcodeSupport::sizeArray (csound, output, count);
    auto* elements = OpcodeSupport::stringElements (output);
    int slot = 0;

    for (const auto& element : *member)
    {
        if (slot >= count)
            break;

        // The slot advances only for strings, so they close up at the front: ["a",3,"b"] fills two
        // slots and leaves the third empty.
        if (element.is_string())
        {
            const auto form = JsonText::write (element);
            OpcodeSupport::assignText (csound, elements[slot++], form.data(), form.size());
        }
    }

    // The slots left over are written too, or they could still show text from an earlier pass.
    for (; slot < count; ++slot)
        OpcodeSupport::assignText (csound, elements[slot], "");

    return OK;
}

//==============================================================================
int SetNumber::run (int pass)
{
    const char* key = OpcodeSupport::textOf (args.str_data (0));

    if (*key == 0)
        report (csound, this, pass, pass == 2 ? "JSON key is empty\n" : "JSON key is empty:\n");

    // Kept as a double so that 5 is written as 5.0, the floating form that GetNumber asks for. NaN
    // and infinity have no JSON form and are written as null.
    const double value = args[1];
    setMember (csound, key, [value]
               { return nlohmann::json (value); });
    return OK;
}

int SetNumberArray::run (int)
{
    const auto* array = reinterpret_cast<const ARRAYDAT*> (args.data (1));
    // An uninitialised array counts as 0 elements and is stored as [].
    const int count = OpcodeSupport::elementCount (array);

    setMember (csound, OpcodeSupport::textOf (args.str_data (0)), [array, count]
               {
                   auto values = nlohmann::json::array();
                   for (int i = 0; i < count; ++i)
                       values.push_back ((double) array->data[i]);
                   return values; });
    return OK;
}

int SetString::run (int)
{
    // stringOf replaces invalid UTF-8 before the text reaches the JSON value.
    const auto text = OpcodeSupport::stringOf (args.str_data (1)).toStdString();
    setMember (csound, OpcodeSupport::textOf (args.str_data (0)), [&text]
               { return nlohmann::json (text); });
    return OK;
}

int SetStringArray::run (int)
{
    auto* array = reinterpret_cast<ARRAYDAT*> (args.data (1));
    const int count = OpcodeSupport::elementCount (array);

    setMember (csound, OpcodeSupport::textOf (args.str_data (0)), [array, count]
               {
                   auto texts = nlohmann::json::array();
                   for (int i = 0; i < count; ++i)
                       texts.push_back (OpcodeSupport::stringOf (OpcodeSupport::stringElements (array)[i]).toStdString());
                   return texts; });
    return OK;
}
} // namespace JsonStateOpcodes
