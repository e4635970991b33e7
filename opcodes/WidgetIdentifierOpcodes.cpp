/*
 * Runs the instrument-side operations that change, read, create and list widgets. The set forms
 * post to the engine's widget update queue: an identifier on its own goes as text, while one with
 * further arguments goes as a property holding an array. The get forms read the published tree
 * instead, so a posted change does not show in them until a newer copy holds it. Create parses a
 * declaration into a temporary tree, then hands over a node whose type is the channel text, which
 * is how the single-widget getters find it again. The triggered set forms reuse texts kept per
 * instance, where the init forms build theirs afresh.
 */
#include "WidgetIdentifierOpcodes.h"

#include "PublishedWidgetTree.h"
#include "WidgetUpdateQueue.h"
#include "model/IdentifierDispatch.h"
#include "model/IdentifierTokeniser.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetTypes.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

namespace WidgetIdentifierOpcodes
{
using namespace OpcodeSupport;

namespace
{
    /** Argument counts the set forms' bodies take (channel and identifier included). */
    constexpr unsigned int maxInitSetArguments = 65, maxPerformanceSetArguments = 64;

    // Returns true once it has raised the error, so the caller must return NOTOK without posting
    // anything. The limit itself is allowed: at init 65 arguments pass and 66 are refused.
    bool refusesArgumentCount (csnd::Csound* csound, OPDS* opcode, unsigned int count, unsigned int limit, bool atInit)
    {
        if (count <= limit)
            return false;

        const auto text = "velmoraSet: " + std::to_string (count) + " arguments given, at most " + std::to_string (limit) + " are supported";

        // The performance error needs the opcode's OPDS as well as the text; the init error takes
        // the text alone.
        if (atInit)
            csound->init_error (text);
        else
            csound->perf_error (text, opcode);

        return true;
    }

    /** Posts one plain (not coalescing) change. */
    void postPlain (WidgetUpdateQueue& queue, const juce::Identifier& identifier, const juce::String& channel, const juce::var& value,
                    bool isIdentifierText = false)
    {
        QueuedWidgetUpdate entry;
        entry.identifier = identifier;
        entry.channel = channel;
        entry.isIdentifierText = isIdentifierText;
        entry.value = value;
        postWidgetUpdate (queue, entry);
    }

    /** Posts a change; a table number goes between "update" true and false for the same widget.
        post (queue) posts the change itself. The three posts reach one take together.
    */
    template <typename Post>
    void postSetEntry (WidgetUpdateQueue& queue, const juce::Identifier& identifier, const juce::String& channel, Post&& post)
    {
        // A null identifier, as identifier text normally carries, also differs from tableNumber
        // and goes out as a single entry.
        if (identifier != VelmoraIds::tableNumber)
        {
            post (queue);
            return;
        }

        // Held across all three posts, so that nothing else using this lock can take or add
        // entries between the two "update" changes. A juce::CriticalSection is re-entrant, so a
        // post that locks it again on this thread does not block.
        const juce::ScopedLock sl (queue.getLock());
        postPlain (queue, VelmoraIds::update, channel, true);
        post (queue);
        postPlain (queue, VelmoraIds::update, channel, false);
    }

    /** Posts identifier text: its Identifier is made where the queue is taken, so a text that
        changes at every firing is not pooled on the engine's thread.
    */
    void postIdentifierText (WidgetUpdateQueue& queue, const juce::String& channel, const juce::String& text)
    {
        // A text that is the bare word is bracketed as the property would be.
        const auto identifier = text == VelmoraIds::tableNumber.toString() ? VelmoraIds::tableNumber : juce::Identifier();

        // The text travels as the entry's value and the flag marks it as text still to be parsed.
        // Its identifier stays null unless the text is the bare table number word.
        postSetEntry (queue, identifier, channel, [&] (WidgetUpdateQueue& q)
                      { postPlain (q, identifier, channel, text, true); });
    }

    /** Posts a property change whose value is an array already made (the init forms). */
    void postProperty (WidgetUpdateQueue& queue, const juce::Identifier& identifier, const juce::String& channel, const juce::var& value)
    {
        postSetEntry (queue, identifier, channel, [&] (WidgetUpdateQueue& q)
                      { postPlain (q, identifier, channel, value); });
    }

    /** Posts a property change whose elements element (index) gives, into the queue's own storage. */
    template <typename Element>
    void postPropertyArray (WidgetUpdateQueue& queue, const juce::Identifier& identifier, const juce::String& channel, int count, Element&& element)
    {
        // The element callback refers to the caller's locals, so it may be called only until this
        // post returns; it must not be stored with the entry.
        postSetEntry (queue, identifier, channel, [&] (WidgetUpdateQueue& q)
                      { q.postArray (identifier, channel, count, element); });
    }

    /** An Identifier made from the opcode's text; an empty text gives a null Identifier. */
    juce::Identifier identifierOf (const char* text)
    {
        // The empty case is split off because a juce::Identifier must not be constructed from an
        // empty string.
        return *text == 0 ? juce::Identifier() : juce::Identifier (textFromBytes (text, std::strlen (text)));
    }

    /** Writes a "value" set's first number into the widget's control channel. */
    void writeValueChannel (csnd::Csound* csound, const juce::Identifier& identifier, const char* channel, int numbers, MYFLT first)
    {
        // Without a number there is nothing to write, so an empty set leaves the channel as it
        // was.
        if (identifier != VelmoraIds::value || numbers == 0)
            return;

        // Written straight away rather than through the queue, so the control channel has the
        // number before the queued change is taken. Nothing is written when no storage is returned
        // for the channel.
        if (auto* storage = controlChannel (csound, channel, CSOUND_INPUT_CHANNEL))
            *storage = first;
    }

    // Tells a string argument from a number by the engine's own type record, since the argument
    // pointer alone does not show which it is. An argument without a type or type name counts as a
    // number.
    bool isStringArgument (csnd::Csound* csound, MYFLT* argument)
    {
        auto* engine = engineOf (csound);
        const auto* type = engine->GetTypeForArg (argument);
        return type != nullptr && type->varTypeName != nullptr && std::strcmp (type->varTypeName, "S") == 0;
    }

    /** Further argument index as an element: its text, or (strings aside) its number. Texts come
        from the kept ones when the form keeps them.
    */
    template <typename Args>
    juce::var argumentElement (csnd::Csound* csound, Args& args, int index, bool asStrings, KeptTexts* kept, int keptIndex)
    {
        // The type is looked up only when numbers are allowed; with asStrings set the caller
        // vouches that the argument is a string.
        if (! asStrings && ! isStringArgument (csound, args.data (index)))
            return (double) args[index];

        if (kept == nullptr)
            return stringOf (args.str_data (index));

        // The slot must exist already: postFurtherArguments grows the list before any element is
        // asked for. keptIndex counts from the first further argument, so with three leading
        // arguments, argument 5 uses slot 2.
        return kept->arguments[(size_t) keptIndex].get (textOf (args.str_data (index)));
    }

    /** The further arguments from the first given index, as one array (the init forms). */
    template <typename Args>
    juce::var furtherArguments (csnd::Csound* csound, Args& args, unsigned int first, unsigned int count, bool asStrings)
    {
        juce::Array<juce::var> values;

        // When count equals first the loop does not run and the result is an empty array, not a
        // void value.
        for (auto i = first; i < count; ++i)
            values.add (argumentElement (csound, args, (int) i, asStrings, nullptr, 0));

        return values;
    }

    /** Posts the further arguments from the first given index straight into the queue, with the
        texts the performance form keeps.
    */
    template <typename Args>
    void postFurtherArguments (csnd::Csound* csound, WidgetUpdateQueue& queue, Args& args, const juce::Identifier& identifier, const juce::String& channel,
                               unsigned int first, unsigned int count, bool asStrings, KeptTexts& kept)
    {
        // The subtraction is unsigned, so count must not be below first. With first 3 and count 5
        // this gives 2: arguments 3 and 4 become elements 0 and 1.
        const auto further = (int) (count - first);

        // The list only grows, so later firings with the same number of arguments reuse the texts
        // already in their slots.
        if ((int) kept.arguments.size() < further)
            kept.arguments.resize ((size_t) further);

        postPropertyArray (queue, identifier, channel, further, [&] (int i)
                           { return argumentElement (csound, args, (int) first + i, asStrings, &kept, i); });
    }

    // Looks for the word anywhere in the text, ignoring case, so "FontColour" matches from its
    // fifth character. This lets one branch of GetNumbers serve every property named that way.
    bool containsColour (const char* text) noexcept
    {
        static constexpr char word[] = "colour";

        for (; *text != 0; ++text)
        {
            int i = 0;
            // Stopping at the end of the text as well as of the word keeps the comparison from
            // reading past the terminator when the text ends in part of the word, such as "col".
            while (word[i] != 0 && text[i] != 0 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) text[i]) == (juce::juce_wchar) word[i])
                ++i;

            if (word[i] == 0)
                return true;
        }

        return false;
    }

    /** The ARGB text read as a hexadecimal number, skipping characters that are not hex digits. */
    juce::uint32 hexValueOf (const juce::String& text) noexcept
    {
        // Each digit shifts the earlier ones up by four bits, so "ff102030" gives 0xff102030.
        // Beyond eight digits the first ones fall off the top, fewer leave the upper bits 0, and a
        // text without hex digits gives 0.
        juce::uint32 value = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const int digit = juce::CharacterFunctions::getHexDigitValue (*p);

            if (digit >= 0)
                value = (value << 4) | (juce::uint32) digit;
        }

        return value;
    }

    /** The widget's property in the published tree; void when there is no widget or property. */
    juce::var publishedProperty (csnd::Csound* csound, const char* channel, const juce::Identifier& identifier, juce::ValueTree* widgetOut = nullptr)
    {
        auto* published = findPublishedWidgetTree (engineOf (csound));

        if (published == nullptr)
            return {};

        // Declared before the widget so that it is destroyed after it: the widget's reference is
        // dropped while the copy is still held, which leaves freeing the tree to the message
        // thread. The returned value is made before either goes.
        const PublishedWidgetTree::Reader reader (*published);
        auto widget = reader.findWidget (channel);

        if (widgetOut != nullptr)
            *widgetOut = widget;

        return widget.isValid() ? widget.getProperty (identifier) : juce::var();
    }
} // namespace

//==============================================================================
int SetStrings::init()
{
    // Argument 0 is the channel, 1 the identifier, and the values start at 2. The count is checked
    // before anything is read or posted, so a refused call changes nothing.
    const auto count = in_count();

    if (refusesArgumentCount (csound, this, count, maxInitSetArguments, true))
        return NOTOK;

    const auto channel = stringOf (args.str_data (0));
    auto& queue = getWidgetUpdateQueue (engineOf (csound));

    // With no values the second argument is itself the whole identifier text; otherwise it names
    // one property and the rest become its array, each read as text.
    if (count == 2)
        postIdentifierText (queue, channel, stringOf (args.str_data (1)));
    else
        postProperty (queue, identifierOf (textOf (args.str_data (1))), channel, furtherArguments (csound, args, 2, count, true));

    return OK;
}

// Works like the string form, but each value keeps its own type: strings stay text and other
// arguments become numbers. Only the form with values can write the control channel; identifier
// text returns before that.
int SetNumbers::init()
{
    const auto count = in_count();

    if (refusesArgumentCount (csound, this, count, maxInitSetArguments, true))
        return NOTOK;

    const auto channel = stringOf (args.str_data (0));
    auto& queue = getWidgetUpdateQueue (engineOf (csound));

    if (count == 2)
    {
        postIdentifierText (queue, channel, stringOf (args.str_data (1)));
        return OK;
    }

    const auto identifier = identifierOf (textOf (args.str_data (1)));
    const auto numbers = furtherArguments (csound, args, 2, count, false);
    postProperty (queue, identifier, channel, numbers);
    // The size is tested before element 0 is read. A first value given as text is converted to a
    // number here, so "0.5" writes 0.5.
    writeValueChannel (csound, identifier, textOf (args.str_data (0)), numbers.size(), numbers.size() > 0 ? (double) numbers[0] : 0.0);
    return OK;
}

// Fires on any trigger that is not 0 after truncation, whereas the number and array forms post
// only on 1. The argument count is checked when it fires, so too many arguments raise no error
// from here while the trigger stays 0.
int SetTriggeredStrings::kperf()
{
    if (truncated (args[0]) == 0)
        return OK;

    const auto count = in_count();

    if (refusesArgumentCount (csound, this, count, maxPerformanceSetArguments, false))
        return NOTOK;

    auto& queue = getWidgetUpdateQueue (engineOf (csound));
    auto& texts = instanceData<KeptTexts, SetTriggeredStrings, &SetTriggeredStrings::kept> (csound, *this);
    const char* identifierText = textOf (args.str_data (2));
    // A reference into the kept texts, so the channel slot must not be asked for another text
    // until the post is done.
    const auto& channel = texts.channel.get (textOf (args.str_data (1)));

    // An empty identifier takes the text path even when values follow; the values are then not
    // posted, and no kept Identifier is made from an empty text.
    if (count == 3 || *identifierText == 0)
        postIdentifierText (queue, channel, texts.text.get (identifierText));
    else
        postFurtherArguments (csound, queue, args, texts.identifier.get (identifierText), channel, 3, count, true, texts);

    return OK;
}

int SetTriggeredNumbers::kperf()
{
    const int trigger = truncated (args[0]);

    if (trigger == 0)
        return OK;

    const auto count = in_count();

    if (refusesArgumentCount (csound, this, count, maxPerformanceSetArguments, false))
        return NOTOK;

    auto& queue = getWidgetUpdateQueue (engineOf (csound));

    // A trigger such as 2 still gets the argument count check above, but posts nothing.
    if (trigger != 1)
        return OK;

    auto& texts = instanceData<KeptTexts, SetTriggeredNumbers, &SetTriggeredNumbers::kept> (csound, *this);
    const char* identifierText = textOf (args.str_data (2));
    const auto& channel = texts.channel.get (textOf (args.str_data (1)));

    if (count == 3)
    {
        postIdentifierText (queue, channel, texts.text.get (identifierText));
        return OK;
    }

    // An empty text must not reach the kept identifier, so it becomes a null Identifier here; the
    // values are still posted with it.
    const auto identifier = *identifierText == 0 ? juce::Identifier() : texts.identifier.get (identifierText);
    postFurtherArguments (csound, queue, args, identifier, channel, 3, count, false, texts);
    // The case of exactly three arguments has returned above, so argument 3 exists and is the
    // first value.
    writeValueChannel (csound, identifier, textOf (args.str_data (1)), (int) count - 3, args[3]);
    return OK;
}

// Posts a whole numeric array as one property change. An empty array is posted too, as a property
// without elements, but leaves the control channel alone.
int SetTriggeredArray::kperf()
{
    const int trigger = truncated (args[0]);

    if (trigger == 0)
        return OK;

    auto& queue = getWidgetUpdateQueue (engineOf (csound));

    if (trigger != 1)
        return OK;

    auto& texts = instanceData<KeptTexts, SetTriggeredArray, &SetTriggeredArray::kept> (csound, *this);
    const char* identifierText = textOf (args.str_data (2));
    const auto identifier = *identifierText == 0 ? juce::Identifier() : texts.identifier.get (identifierText);
    // The engine passes an array argument as a pointer to its ARRAYDAT, so the MYFLT pointer is
    // reinterpreted rather than read as a number.
    const auto* array = reinterpret_cast<const ARRAYDAT*> (args.data (3));
    const int count = elementCount (array);

    postPropertyArray (queue, identifier, texts.channel.get (textOf (args.str_data (1))), count, [array] (int i)
                       { return juce::var ((double) array->data[i]); });
    // The count guards the read of the first element, because an empty array need not have any
    // data.
    writeValueChannel (csound, identifier, textOf (args.str_data (1)), count, count > 0 ? array->data[0] : 0.0);
    return OK;
}

//==============================================================================
int GetNumbers::kperf()
{
    const char* channel = textOf (inargs.str_data (0));
    const char* identifierText = textOf (inargs.str_data (1));

    // Returning here leaves the output array as it was; an identifier that matches none of the
    // branches below does the same.
    if (*channel == 0 || *identifierText == 0)
        return OK;

    auto* published = findPublishedWidgetTree (engineOf (csound));

    if (published == nullptr)
        return OK;

    auto& texts = instanceData<KeptTexts, GetNumbers, &GetNumbers::kept> (csound, *this);
    const auto& identifier = texts.identifier.get (identifierText);
    auto* output = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    // Kept until the method ends because the widget belongs to this copy and the number lookups
    // below read from it. The widget, declared later, lets go first.
    const PublishedWidgetTree::Reader reader (*published);
    const auto widget = reader.findWidget (channel);

    auto fill = [&] (std::initializer_list<double> values)
    {
        // The array must have its new size before the loop writes to it: four elements for bounds
        // and colours, five for a range.
        sizeArray (csound, output, (int) values.size());
        int i = 0;
        for (const auto v : values)
            output->data[i++] = v;
    };

    auto number = [&widget] (const juce::Identifier& id)
    { return (double) getWidgetNumberProperty (widget, id); };

    if (identifier == VelmoraIds::bounds)
        fill ({ number (VelmoraIds::left), number (VelmoraIds::top), number (VelmoraIds::width), number (VelmoraIds::height) });
    else if (identifier == VelmoraIds::range)
        fill ({ number (VelmoraIds::min), number (VelmoraIds::max), number (VelmoraIds::value), number (VelmoraIds::sliderSkew), number (VelmoraIds::increment) });
    else if (containsColour (identifierText))
    {
        const auto argb = hexValueOf (getWidgetStringProperty (widget, identifier));
        // The stored order is alpha, red, green, blue, but the output is red, green, blue, alpha.
        // For example, 0xff102030 gives 16, 32, 48, 255.
        fill ({ (double) ((argb >> 16) & 0xff), (double) ((argb >> 8) & 0xff), (double) (argb & 0xff), (double) ((argb >> 24) & 0xff) });
    }

    return OK;
}

// Only the exact words "text" and "items" are served; for any other identifier the output keeps
// what it held.
int GetTexts::kperf()
{
    const char* identifierText = textOf (inargs.str_data (1));
    const bool isText = std::strcmp (identifierText, "text") == 0;

    if (! isText && std::strcmp (identifierText, "items") != 0)
        return OK;

    const auto value = publishedProperty (csound, textOf (inargs.str_data (0)), isText ? VelmoraIds::text : VelmoraIds::items);
    auto* output = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    // Points into value, which must therefore stay alive until the last element is assigned. It is
    // null when the property is missing or is not an array, and the output is then sized to 0.
    const auto* elements = value.getArray();
    const int count = elements != nullptr ? elements->size() : 0;
    sizeArray (csound, output, count);

    for (int i = 0; i < count; ++i)
        assignText (csound, stringElements (output)[i], elements->getReference (i).toString());

    return OK;
}

// Reads one number, taking the first element when the property is an array, which is how the set
// forms post values. A missing widget or property is a void value and reads as 0, but an empty
// channel or identifier leaves the output untouched.
int GetNumber::kperf()
{
    const char* channel = textOf (inargs.str_data (0));
    const char* identifierText = textOf (inargs.str_data (1));

    if (*channel == 0 || *identifierText == 0)
        return OK;

    auto& texts = instanceData<KeptTexts, GetNumber, &GetNumber::kept> (csound, *this);
    const auto value = publishedProperty (csound, channel, texts.identifier.get (identifierText));

    if (const auto* elements = value.getArray(); elements != nullptr && ! elements->isEmpty())
        outargs[0] = (double) elements->getReference (0);
    else
        outargs[0] = (double) value;

    return OK;
}

// The text counterpart of GetNumber: the first element of an array, or the plain value as text. A
// missing widget or property gives an empty text, while an empty channel or identifier leaves the
// previous output in place.
int GetText::kperf()
{
    const char* channel = textOf (inargs.str_data (0));
    const char* identifierText = textOf (inargs.str_data (1));

    if (*channel == 0 || *identifierText == 0)
        return OK;

    const auto value = publishedProperty (csound, channel, identifierOf (identifierText));
    const auto* elements = value.getArray();
    assignText (csound, outargs.str_data (0), (elements != nullptr && ! elements->isEmpty()) ? elements->getReference (0).toString() : value.toString());
    return OK;
}

//==============================================================================
int Create::init()
{
    auto* published = findPublishedWidgetTree (engineOf (csound));
    const auto typeText = stringOf (args.str_data (0));
    const auto identifierText = stringOf (args.str_data (1));

    if (typeText.isEmpty() || identifierText.isEmpty())
        return NOTOK;

    const auto line = (typeText + " " + identifierText).trimCharactersAtStart (" \t");

    // Counted without a copy of the tree: many widgets made at init copy it once, afterwards.
    const int childCount = published != nullptr ? published->countWidgets() : 0;

    juce::ValueTree temporary ("TempWidget");
    // The new widget's number follows on from the existing ones: with 4 widgets, counting those
    // added but not yet copied, it is given 5.
    parseWidgetDeclaration (temporary, line, childCount + 1);

    // The channel is known only after parsing, so the check for an existing widget has to follow
    // it. A repeated declaration then ends with OK and no second widget, while one without a
    // channel never counts as a duplicate.
    const auto channel = getWidgetStringProperty (temporary, VelmoraIds::channel);

    // Without a widget tree (no processor) there is nowhere to add the widget.
    if (published == nullptr || published->hasWidgetWithChannel (channel))
        return OK;

    // A ValueTree's type is fixed when it is made, so the parsed properties move to a new node
    // typed with the channel text. Reader::findWidget compares that type, so a widget left as
    // "TempWidget" cannot be found by a channel of its own.
    juce::ValueTree node (channel.isNotEmpty() ? juce::Identifier (channel) : juce::Identifier ("TempWidget"));
    node.copyPropertiesFrom (temporary, nullptr);

    // Gives the channel the declared start value. This comes after the duplicate check, so running
    // the opcode again for an existing widget does not reset a value changed since.
    if (WidgetTypes::getAutomatableWidgetTypes().contains (getWidgetStringProperty (node, VelmoraIds::type)))
        if (auto* storage = controlChannel (csound, channel.toRawUTF8(), CSOUND_OUTPUT_CHANNEL))
            *storage = (double) getWidgetNumberProperty (node, VelmoraIds::value);

    // Added last, so the channel already has its start value when listeners on the live tree see
    // the new child.
    published->addWidget (node);
    return OK;
}

// Lists the channels of the published widgets, or of those matching every identifier in an
// optional filter text. Without a published tree the result is an array of size 0.
int GetWidgetChannels::init()
{
    auto* published = findPublishedWidgetTree (engineOf (csound));
    juce::StringArray channels;

    if (published != nullptr)
    {
        const bool filtered = in_count() == 1;
        IdentifierTokens tokens;
        juce::ValueTree wanted ("TempWidget");

        if (filtered)
        {
            const auto filter = stringOf (inargs.str_data (0));
            // The filter is read twice: the tokens say which properties were named, and the wanted
            // tree holds the values they should have.
            tokens = tokeniseIdentifiers (filter);
            applyIdentifiers (wanted, filter);
        }

        // Empty names are left out here and in the matching loop alike, so the two counts can be
        // compared. A filter that names nothing gives 0 on both sides and lets each widget
        // through.
        int names = 0;
        for (const auto& name : tokens.names)
            names += name.isNotEmpty() ? 1 : 0;

        // On the message thread this first makes a copy if one is owed or due, so widgets just
        // added are listed. Other threads see the last copy, without widgets still waiting for the
        // next one.
        const PublishedWidgetTree::Reader reader (*published);

        for (const auto& child : reader.getTree())
        {
            if (filtered)
            {
                int matches = 0;

                for (const auto& name : tokens.names)
                    if (name.isNotEmpty() && getWidgetStringProperty (wanted, name) == getWidgetStringProperty (child, name))
                        ++matches;

                // All names must match, compared as text: if the filter names two properties and a
                // widget agrees on one, 1 differs from 2 and it is skipped.
                if (matches != names)
                    continue;
            }

            // A widget may hold several channels as an array and then adds one entry for each, so
            // the result can be longer than the number of widgets. One without the property adds
            // an empty text.
            const auto value = child.getProperty (VelmoraIds::channel);

            if (const auto* elements = value.getArray())
                for (const auto& element : *elements)
                    channels.add (element.toString());
            else
                channels.add (value.toString());
        }
    }

    auto* output = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    // Sized only now, because the number of entries is not known until each widget has been
    // filtered and its channels expanded.
    sizeArray (csound, output, channels.size());

    for (int i = 0; i < channels.size(); ++i)
        assignText (csound, stringElements (output)[i], channels[i]);

    return OK;
}
} // namespace WidgetIdentifierOpcodes
