#pragma once

/*  Shared pieces of the program's opcodes. This header brings in the engine's C++ opcode framework
    (plugin.h), whose macros clash with the engine's object interface (csound.hpp), so only the
    opcode sources include it.
*/

#include <juce_core/juce_core.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wsign-conversion", "-Wconversion", "-Wshadow", "-Wold-style-cast", "-Wzero-as-null-pointer-constant", "-Wcast-align", "-Wunused-parameter", "-Wsign-compare", "-Wextra-semi", "-Wfloat-equal", "-Wimplicit-int-conversion", "-Wshorten-64-to-32", "-Wshadow-field", "-Wmissing-field-initializers")
#include <plugin.h>
#include <arrays.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>

namespace OpcodeSupport
{
/** The most input arguments the engine passes to one opcode; records with a variable-length list
    have a pointer slot for each, because the engine writes them all before the opcode can look.
*/
constexpr std::size_t maxEngineArguments = VARGMAX;

inline CSOUND* engineOf (csnd::Csound* csound) noexcept
{
    return reinterpret_cast<CSOUND*> (csound);
}

/** The text of an engine string, or "" when it holds none or is not terminated inside its storage. */
inline const char* textOf (const STRINGDAT& s) noexcept
{
    if (s.data == nullptr || s.size <= 0 || std::memchr (s.data, 0, (size_t) s.size) == nullptr)
        return "";

    return s.data;
}

/** True when the engine string has never held text (its record has size 0). */
inline bool hasNoStorage (const STRINGDAT& s) noexcept
{
    return s.size <= 0 || s.data == nullptr;
}

/** Bytes of text that came from the engine or a file, as a juce::String; invalid UTF-8 is
    replaced character by character, never read past its end.
*/
juce::String textFromBytes (const char* data, std::size_t length);

/** Text quoted in an engine message, cut to a bounded length on a character boundary: the
    engine's message buffer aborts the program on an over-long message.
*/
std::string quotedForMessage (const std::string& text);

/** The engine string as a juce::String (UTF-8 checked). */
inline juce::String stringOf (const STRINGDAT& s)
{
    const char* text = textOf (s);
    return textFromBytes (text, std::strlen (text));
}

/** Makes the engine string's storage hold at least the given bytes (its text is then undefined). */
bool reserveText (csnd::Csound* csound, STRINGDAT& out, std::size_t bytes);

/** Copies the text into an engine string, reusing its storage when it is large enough. */
void assignText (csnd::Csound* csound, STRINGDAT& out, const char* text, std::size_t length);

inline void assignText (csnd::Csound* csound, STRINGDAT& out, const char* text)
{
    assignText (csound, out, text, std::strlen (text));
}

inline void assignText (csnd::Csound* csound, STRINGDAT& out, const juce::String& text)
{
    assignText (csound, out, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** The storage of a control channel (created when absent), or null when a string channel has the name. */
MYFLT* controlChannel (csnd::Csound* csound, const char* name, int direction) noexcept;

/** True when a string channel of that name exists or could be made; it is created when absent. */
bool isStringChannel (csnd::Csound* csound, const char* name) noexcept;

/** Copies a string channel's text into an engine string under the channel's lock; false (output
    untouched) when the name is a control channel. The copy is bounded by the channel's own size.
*/
bool readStringChannel (csnd::Csound* csound, const char* name, STRINGDAT& out);

/** True when the string channel's text equals the text; false also when the name is no string channel. */
bool stringChannelEquals (csnd::Csound* csound, const char* name, const STRINGDAT& text, bool& isString);

/** Sizes an output array to count elements, as the engine's own arrays are sized. */
inline void sizeArray (csnd::Csound* csound, ARRAYDAT* array, int count)
{
    tabinit (engineOf (csound), array, juce::jmax (0, count));
}

/** Elements of the first dimension of an array argument (0 for an uninitialised one). */
inline int elementCount (const ARRAYDAT* array) noexcept
{
    return (array != nullptr && array->data != nullptr && array->dimensions > 0 && array->sizes != nullptr) ? juce::jmax (0, array->sizes[0]) : 0;
}

inline STRINGDAT* stringElements (ARRAYDAT* array) noexcept
{
    return reinterpret_cast<STRINGDAT*> (array->data);
}

/** Data that an opcode keeps for the life of one instrument instance, reached through a pointer
    member of its record: made when first needed and released by the engine's deinit call when the
    instance ends or the engine goes. The engine zero-fills a new record, so the pointer starts null.
*/
template <typename Type, typename Record, Type* Record::*member>
Type& instanceData (csnd::Csound* csound, Record& record)
{
    if (record.*member == nullptr)
    {
        record.*member = new Type();
        engineOf (csound)->RegisterDeinitCallback (engineOf (csound), &record, [] (CSOUND*, void* p) -> int
                                                   {
                                                       auto* owner = static_cast<Record*> (p);
                                                       delete (owner->*member);
                                                       owner->*member = nullptr;
                                                       return OK; });
    }

    return *(record.*member);
}

/** Grows a list kept in engine memory (it lives as long as the record and goes with the engine)
    to at least the wanted count, keeping its elements and zero-filling the new ones.
*/
template <typename Type>
void growEngineList (csnd::Csound* csound, Type*& data, int& count, int wanted)
{
    if (wanted <= count && data != nullptr)
        return;

    auto* engine = engineOf (csound);
    const auto bytes = sizeof (Type) * (std::size_t) juce::jmax (1, wanted);
    auto* grown = static_cast<Type*> (engine->Calloc (engine, bytes));

    if (data != nullptr && count > 0)
        std::memcpy (static_cast<void*> (grown), data, sizeof (Type) * (std::size_t) count);

    if (data != nullptr)
        engine->Free (engine, data);

    data = grown;
    count = juce::jmax (count, wanted);
}

/** A juce::Identifier made from engine text, rebuilt only when the text changes. */
struct CachedIdentifier
{
    const juce::Identifier& get (const char* text)
    {
        if (! built || identifier.toString() != text)
        {
            identifier = juce::Identifier (textFromBytes (text, std::strlen (text)));
            built = true;
        }

        return identifier;
    }

    juce::Identifier identifier;
    bool built = false;
};

/** A juce::String made from engine text, rebuilt only when the text changes. */
struct CachedText
{
    const juce::String& get (const char* text)
    {
        if (text_ != text)
            text_ = textFromBytes (text, std::strlen (text));

        return text_;
    }

    juce::String text_;
};

/** The number truncated toward zero, as the engine's own integer conversions do; NaN gives 0. */
inline int truncated (MYFLT value) noexcept
{
    if (! (value == value))
        return 0;

    return (int) juce::jlimit<MYFLT> (-2147483648.0, 2147483647.0, value);
}

/** True when the two numbers differ; a NaN on either side always differs. */
inline bool differs (MYFLT a, MYFLT b) noexcept
{
    return ! (a == b);
}
} // namespace OpcodeSupport
