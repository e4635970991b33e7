/*
 * Holds widget changes between the opcodes that post them and the processor that takes them,
 * keeping a single entry where a later post overrides an earlier one. A post becomes a key, the
 * key is looked up in an open-addressing table, and the post then reuses the matching slot or a
 * free one before its value is stored. Slots sit in one vector and are linked by index, not by
 * pointer, because growing moves them. A take empties the posting list and the table together,
 * then stocks free slots with array storage and grows ahead of need. The functions at the end keep
 * one queue per engine in a Csound global variable.
 */
#include "WidgetUpdateQueue.h"

#include "model/VelmoraIdentifiers.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Must stay a power of two, since the table lookups mask the hash with the table size less one.
// Doubling from 64 reaches maxEntries, 16384, exactly after eight steps.
constexpr int initialCapacity = 64; // a typical burst fits before the first take
// The least room a take gives a spare array; a longer largestArray raises it.
constexpr int spareArrayElements = 8;
constexpr int maxSignatureNames = 64;

// The result depends on the order in which values are mixed in, so callers must mix in a fixed
// order or sort first.
juce::uint64 mix (juce::uint64 hash, juce::uint64 value) noexcept
{
    // splitmix64's finaliser over the running hash and the value.
    auto x = hash ^ (value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2));
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Passing an earlier result as hash continues it, so a name hashed byte by byte gives the same
// number as the name hashed whole. An empty range returns hash unchanged.
juce::uint64 hashBytes (const char* begin, const char* end, juce::uint64 hash = 0xcbf29ce484222325ull) noexcept
{
    for (auto* p = begin; p < end; ++p)
        hash = (hash ^ (unsigned char) *p) * 0x100000001b3ull;

    return hash;
}

juce::uint64 hashText (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    return hashBytes (bytes, bytes + text.getNumBytesAsUTF8());
}

// JUCE pools identifier names, so equal identifiers share one address and the address can stand
// for the name without reading its characters.
juce::uint64 addressOf (const juce::Identifier& identifier) noexcept
{
    return (juce::uint64) reinterpret_cast<juce::pointer_sized_uint> (identifier.getCharPointer().getAddress());
}

bool isBlank (char c) noexcept
{
    return juce::CharacterFunctions::isWhitespace (c);
}

/** The identifiers an identifier text sets, each with its number of arguments, as one number that
    does not depend on their order or repetition. The text is cut as the declaration tokeniser cuts
    it (pieces end at a ")" outside double quotes; a piece's name is the text before its first "(",
    trimmed and without spaces), here without making a text, since it runs on the engine's thread.
    False when the text names more identifiers than are told apart.
*/
bool identifierSignature (const juce::String& text, juce::uint64& signature) noexcept
{
    const char* begin = text.toRawUTF8();
    const char* end = begin + text.getNumBytesAsUTF8();
    const char* lastClose = nullptr;

    // Whatever follows the last ")" is ignored, and a text with no ")" names nothing, so its
    // signature is the bare starting value.
    for (auto* p = begin; p < end; ++p)
        if (*p == ')')
            lastClose = p;

    // A fixed array on the stack, so that no signature needs the heap.
    juce::uint64 names[maxSignatureNames];
    int count = 0;

    if (lastClose != nullptr)
    {
        const char* start = begin;
        const char* bodyEnd = lastClose + 1;

        while (start < bodyEnd && (*start == ')' || *start == ' ' || *start == ','))
            ++start;

        while (start < bodyEnd)
        {
            const char* pieceEnd = start;

            // A ")" inside double quotes does not end the piece: text("a)b") is one piece, not
            // two.
            for (bool quoted = false; pieceEnd < bodyEnd && (*pieceEnd != ')' || quoted); ++pieceEnd)
                if (*pieceEnd == '"')
                    quoted = ! quoted;

            // The piece, trimmed, then without leading commas and spaces.
            const char* first = start;
            const char* last = pieceEnd;

            while (first < last && isBlank (*first))
                ++first;
            while (last > first && isBlank (last[-1]))
                --last;
            while (first < last && (*first == ',' || *first == ' '))
                ++first;

            const char* open = std::find (first, last, '(');

            // A piece with no "(" or with nothing before it sets no identifier and is left out of
            // the signature.
            if (open != last && open > first)
            {
                bool named = false;
                juce::uint64 name = 0xcbf29ce484222325ull;

                // Spaces are skipped while hashing, so "font size(" and "fontsize(" give the same
                // name. A name made only of blanks does not count.
                for (auto* p = first; p < open; ++p)
                {
                    named = named || ! isBlank (*p);

                    if (*p != ' ')
                        name = hashBytes (p, p + 1, name);
                }

                if (named)
                {
                    // The caller then falls back to comparing whole texts.
                    if (count == maxSignatureNames)
                        return false;

                    // Arguments as the argument splitter counts them, quotes removed first.
                    int commas = 0;
                    bool anyArgument = false;

                    for (auto* p = open + 1; p < last; ++p)
                    {
                        commas += *p == ',' ? 1 : 0;
                        anyArgument = anyArgument || *p != '"';
                    }

                    // The count is mixed into the name, so the same identifier with a different
                    // number of arguments is a different change. For example bounds(1, 2, 3, 4)
                    // has three commas and counts 4, text("a,b") counts 2 because quotes do not
                    // protect the comma, and text("") counts 0.
                    names[count++] = mix (name, anyArgument ? (juce::uint64) commas + 1 : 0);
                }
            }

            // Gets here only when a double quote is still open at the last ")", so the piece ran
            // to the end and there is nothing after it to cut.
            if (pieceEnd >= bodyEnd)
                break;

            start = pieceEnd + 1;
        }
    }

    // Sorting makes the order in the text irrelevant and puts repeats side by side, where the loop
    // below can skip them. Without it "a(1) b(2)" and "b(2) a(1)" would get different signatures.
    std::sort (names, names + count);
    signature = 0x5bd1e9955bd1e995ull;

    for (int i = 0; i < count; ++i)
        if (i == 0 || names[i] != names[i - 1])
            signature = mix (signature, names[i]);

    return true;
}

// The types must agree as well as the values, so an int 1 and a double 1.0 count as different.
bool sameElements (const juce::Array<juce::var>& a, const juce::Array<juce::var>& b) noexcept
{
    if (a.size() != b.size())
        return false;

    for (int i = 0; i < a.size(); ++i)
        if (! a.getReference (i).equalsWithSameType (b.getReference (i)))
            return false;

    return true;
}
} // namespace

//==============================================================================
WidgetUpdateQueue::WidgetUpdateQueue()
{
    // Makes room up front so that early array posts need not allocate while filling the list.
    scratch.ensureStorageAllocated (64);
    grow (initialCapacity);
}

WidgetUpdateQueue::~WidgetUpdateQueue() = default;

// Builds what find and matches compare. Each kind mixes its own tag into the hash: 1 for a value,
// 3 for a property, 4 for a text and 5 for a whole text, so the same channel gives unrelated
// hashes for different kinds.
WidgetUpdateQueue::Key WidgetUpdateQueue::keyOf (const QueuedWidgetUpdate& entry, bool valueInScratch, bool asValue) const noexcept
{
    Key key;
    key.hash = mix (hashText (entry.channel), 0);

    if (asValue || entry.replaceable)
    {
        key.kind = Kind::value;
        key.hash = mix (mix (key.hash, 1), addressOf (entry.identifier));
        return key;
    }

    if (entry.isIdentifierText)
    {
        const auto text = entry.value.toString();
        key.kind = identifierSignature (text, key.signature) ? Kind::text : Kind::wholeText;

        // The signature was not completed, so the hash of the whole text takes its place and
        // matches compares the texts themselves.
        if (key.kind == Kind::wholeText)
            key.signature = hashText (text);

        key.hash = mix (mix (key.hash, (juce::uint64) key.kind + 2), key.signature);
        return key;
    }

    // A void value and a bounds of fewer than four numbers change nothing, so they override nothing.
    const auto elements = valueInScratch ? scratch.size() : (entry.value.isArray() ? entry.value.size() : -1);
    key.kind = Kind::property;
    // With bounds, two numbers give overrides false and four give true. As matches requires the
    // flag to be equal, the short one can never displace a full bounds that is still queued.
    key.overrides = (valueInScratch || ! entry.value.isVoid()) && (entry.identifier != VelmoraIds::bounds || elements >= 4);
    key.hash = mix (mix (mix (key.hash, 3), addressOf (entry.identifier)), key.overrides ? 1 : 0);
    return key;
}

// Cheap comparisons come first. The hash only narrows the search, so channel and, where the kind
// needs it, identifier or value are still compared.
bool WidgetUpdateQueue::matches (const Slot& slot, const Key& key, const QueuedWidgetUpdate& entry, bool valueInScratch) const noexcept
{
    const auto& queued = slot.update;

    if (slot.key.hash != key.hash || slot.key.kind != key.kind || slot.key.overrides != key.overrides || slot.key.signature != key.signature)
        return false;

    // Equal character pointers mean the same text, which spares a poster that keeps its channel
    // string the full comparison.
    if (queued.channel.getCharPointer() != entry.channel.getCharPointer() && queued.channel != entry.channel)
        return false;

    switch (key.kind)
    {
        case Kind::text:
            // The signature compared above already covers the names and argument counts; the
            // argument values may differ, as they are what the new post replaces.
            return true;

        case Kind::wholeText:
            return queued.value.toString() == entry.value.toString();

        case Kind::value:
            return queued.identifier == entry.identifier;

        case Kind::property:
            break;
    }

    if (queued.identifier != entry.identifier)
        return false;

    // "update" entries stand for a moment of the widget's life, so only an equal one is the same.
    if (entry.identifier != VelmoraIds::update)
        return true;

    if (valueInScratch)
        return queued.value.isArray() && sameElements (*queued.value.getArray(), scratch);

    return queued.value.equalsWithSameType (entry.value);
}

// Linear probing that stops at the first empty place. One always exists, because the table has
// twice as many places as there are slots. Single entries are never removed from the table, only
// all at once by a take, so no probe chain is ever broken.
int WidgetUpdateQueue::find (const Key& key, const QueuedWidgetUpdate& entry, bool valueInScratch) const noexcept
{
    const auto mask = table.size() - 1;

    for (auto i = (size_t) key.hash & mask; table[i] >= 0; i = (i + 1) & mask)
        if (matches (slots[(size_t) table[i]], key, entry, valueInScratch))
            return table[i];

    return -1;
}

// The slot's key must be set before this call, and an index must be inserted only once.
void WidgetUpdateQueue::insertIntoTable (int index) noexcept
{
    const auto mask = table.size() - 1;
    auto i = (size_t) slots[(size_t) index].key.hash & mask;

    while (table[i] >= 0)
        i = (i + 1) & mask;

    table[i] = index;
}

// Adds slots and rebuilds the table from the posting list. Indices stay valid but references to
// slots do not, so none may be held across a call.
void WidgetUpdateQueue::grow (int capacity)
{
    const auto oldCapacity = (int) slots.size();
    slots.resize ((size_t) capacity);

    // Counting down leaves the lowest new index at the front of the free list.
    for (int i = capacity; --i >= oldCapacity;)
    {
        slots[(size_t) i].next = freeList;
        freeList = i;
    }

    // Twice as many places as slots keeps the probes short.
    table.assign ((size_t) capacity * 2, -1);

    for (int i = head; i >= 0; i = slots[(size_t) i].next)
        insertIntoTable (i);
}

// Returns a slot off the free list, or -1 when maxEntries are in use. The slot is not yet in the
// table or the posting list; postLocked does both.
int WidgetUpdateQueue::acquireSlot()
{
    if (freeList < 0)
    {
        if ((int) slots.size() >= maxEntries)
            return -1;

        // Only a queue holding more than ever before grows here; takes grow it ahead of that.
        grow ((int) slots.size() * 2);
    }

    const auto index = freeList;
    freeList = slots[(size_t) index].next;
    return index;
}

// Where a neighbour is missing, head or tail is updated in its place. The slot keeps its table
// entry, as its key does not change when it moves.
void WidgetUpdateQueue::unlink (int index) noexcept
{
    auto& slot = slots[(size_t) index];
    (slot.previous >= 0 ? slots[(size_t) slot.previous].next : head) = slot.next;
    (slot.next >= 0 ? slots[(size_t) slot.next].previous : tail) = slot.previous;
    slot.previous = slot.next = -1;
}

void WidgetUpdateQueue::appendLink (int index) noexcept
{
    auto& slot = slots[(size_t) index];
    slot.previous = tail;
    slot.next = -1;
    (tail >= 0 ? slots[(size_t) tail].next : head) = index;
    tail = index;
}

// Called for new and reused slots alike, so the slot may hold an earlier value of either sort.
void WidgetUpdateQueue::setValue (Slot& slot, const QueuedWidgetUpdate& entry, bool valueInScratch)
{
    auto& value = slot.update.value;

    if (! valueInScratch)
    {
        // An array the slot held is kept for a later array value.
        if (value.isArray() && ! slot.spareArray.isArray())
            slot.spareArray = std::move (value);

        value = entry.value;
        return;
    }

    if (! value.isArray())
    {
        if (slot.spareArray.isArray())
            value = std::move (slot.spareArray);
        else
            value = juce::var (juce::Array<juce::var>()); // only until takes hand the slot spares
    }

    // The elements change places with the scratch list's, so both keep their storage.
    value.getArray()->swapWith (scratch);
    // Remembered across takes, so that spares made later have room for the longest array seen.
    largestArray = juce::jmax (largestArray, value.size());
}

// The common path of every post; the lock must be held. Position is left untouched when the entry
// is dropped.
bool WidgetUpdateQueue::postLocked (const QueuedWidgetUpdate& entry, bool valueInScratch, bool asValue, ValuePosition* position)
{
    // The shortcut skips hashing and lookup. Generation starts at 1 and a fresh position holds 0,
    // so an unused position never passes.
    if (position != nullptr && position->generation == generation && juce::isPositiveAndBelow (position->index, (int) slots.size()))
    {
        auto& kept = slots[(size_t) position->index];

        // The slot is checked again because the poster may since have changed its channel or
        // identifier.
        if (kept.inUse && kept.key.kind == Kind::value && kept.update.identifier == entry.identifier && kept.update.channel == entry.channel)
        {
            setValue (kept, entry, valueInScratch);
            return true;
        }
    }

    const auto key = keyOf (entry, valueInScratch, asValue);
    auto index = find (key, entry, valueInScratch);

    if (index < 0)
    {
        index = acquireSlot();

        if (index < 0)
        {
            ++dropped;
            return false;
        }

        // Taken only after acquireSlot, which may have grown and moved the slots.
        auto& slot = slots[(size_t) index];
        slot.key = key;
        slot.inUse = true;
        slot.update.identifier = entry.identifier;
        slot.update.channel = entry.channel;
        slot.update.isIdentifierText = entry.isIdentifierText;
        slot.update.replaceable = entry.replaceable;
        insertIntoTable (index);
        appendLink (index);
        peak = juce::jmax (peak, ++used);
    }
    else if (key.kind != Kind::value)
    {
        // The overridden change leaves its place; this one follows everything posted before it.
        unlink (index);
        appendLink (index);
        // Two texts with the same signature can differ in their arguments, and a text's identifier
        // is the whole text, so the old one must not survive.
        slots[(size_t) index].update.identifier = entry.identifier;
    }

    setValue (slots[(size_t) index], entry, valueInScratch);

    if (position != nullptr)
        *position = { index, generation };

    return true;
}

bool WidgetUpdateQueue::postEntry (const QueuedWidgetUpdate& entry, bool asValue, ValuePosition* position)
{
    const juce::ScopedLock sl (lock);

    // The queue keeps arrays of its own: a caller's array is never shared with the widget tree.
    if (const auto* elements = entry.value.getArray())
    {
        // Filled under the lock, since all posts share this one list.
        scratch.clearQuick();
        scratch.addArray (*elements);
        return postLocked (entry, true, asValue, position);
    }

    return postLocked (entry, false, asValue, position);
}

bool WidgetUpdateQueue::post (const QueuedWidgetUpdate& entry)
{
    return postEntry (entry, false, nullptr);
}

bool WidgetUpdateQueue::postValue (const QueuedWidgetUpdate& entry, ValuePosition* position)
{
    return postEntry (entry, true, position);
}

// Expects the lock to be held and scratch to be filled, as postArray does. The entry's own value
// stays void because the elements are read from scratch.
bool WidgetUpdateQueue::postScratch (const juce::Identifier& identifier, const juce::String& channel)
{
    QueuedWidgetUpdate entry;
    entry.identifier = identifier;
    entry.channel = channel;
    return postLocked (entry, true, false, nullptr);
}

juce::Array<QueuedWidgetUpdate> WidgetUpdateQueue::takeAll()
{
    juce::Array<QueuedWidgetUpdate> taken;
    // Room is reserved before the lock is taken; the extra 16 allow for posts that arrive in
    // between.
    taken.ensureStorageAllocated (size() + 16);
    int arraysTaken = 0, arrayElements = spareArrayElements;

    {
        const juce::ScopedLock sl (lock);

        for (int i = head; i >= 0;)
        {
            auto& slot = slots[(size_t) i];
            // Read first, because the slot's next is about to link the free list.
            const auto next = slot.next;
            arraysTaken += slot.update.value.isArray() && ! slot.spareArray.isArray() ? 1 : 0;
            taken.add (std::move (slot.update));
            slot.update = {};
            slot.inUse = false;
            slot.previous = -1;
            slot.next = freeList;
            freeList = i;
            i = next;
        }

        head = tail = -1;
        used = 0;
        std::fill (table.begin(), table.end(), -1);
        // Slots are free again and may be reused for other widgets, so positions kept by posters
        // must stop matching.
        ++generation;
        arrayElements = juce::jmax (arrayElements, largestArray);
    }

    // The slots whose arrays went get new ones, made here rather than by the next post.
    std::vector<juce::var> spares ((size_t) arraysTaken);

    for (auto& spare : spares)
    {
        juce::Array<juce::var> elements;
        elements.ensureStorageAllocated (arrayElements);
        spare = juce::var (std::move (elements));
    }

    {
        const juce::ScopedLock sl (lock);
        auto spare = spares.begin();

        // Posts may have come in since the first lock was released, so only slots that are still
        // free are served, and surplus spares are simply discarded.
        for (int i = freeList; i >= 0 && spare != spares.end(); i = slots[(size_t) i].next)
            if (! slots[(size_t) i].spareArray.isArray())
                slots[(size_t) i].spareArray = std::move (*spare++);

        // A queue that came near its size grows now, on this thread, before a post must.
        if (peak * 2 > (int) slots.size() && (int) slots.size() < maxEntries)
            grow ((int) slots.size() * 2);

        // Starts the next period from the entries posted while the lock was released.
        peak = used;
    }

    // Identifier text gets its Identifier here, so the engine's thread pools no text that changes.
    for (auto& update : taken)
        if (update.isIdentifierText && update.identifier.isNull())
            if (const auto text = update.value.toString(); text.isNotEmpty())
                update.identifier = juce::Identifier (text);

    return taken;
}

int WidgetUpdateQueue::takeDroppedCount()
{
    const juce::ScopedLock sl (lock);
    // Reading resets the count, so each dropped post is reported once.
    return std::exchange (dropped, 0);
}

int WidgetUpdateQueue::size() const
{
    const juce::ScopedLock sl (lock);
    return used;
}

//==============================================================================
static WidgetUpdateQueue** findQueueSlot (CSOUND* csound)
{
    if (csound == nullptr)
        return nullptr;

    return static_cast<WidgetUpdateQueue**> (csoundQueryGlobalVariable (csound, widgetUpdateQueueGlobalName));
}

WidgetUpdateQueue& getWidgetUpdateQueue (CSOUND* csound)
{
    auto** slot = findQueueSlot (csound);

    if (slot == nullptr)
    {
        csoundCreateGlobalVariable (csound, widgetUpdateQueueGlobalName, sizeof (WidgetUpdateQueue*));
        slot = findQueueSlot (csound);
    }

    jassert (slot != nullptr);

    // Csound clears a new global variable to zero, so a null pointer here means that no queue has
    // been made yet.
    if (*slot == nullptr)
        *slot = new WidgetUpdateQueue();

    return **slot;
}

WidgetUpdateQueue* findWidgetUpdateQueue (CSOUND* csound)
{
    auto** slot = findQueueSlot (csound);
    return slot != nullptr ? *slot : nullptr;
}

void destroyWidgetUpdateQueue (CSOUND* csound)
{
    if (auto** slot = findQueueSlot (csound))
    {
        // The queue goes first, because Csound frees only the memory of the pointer. References
        // obtained earlier are invalid from here on.
        delete *slot;
        *slot = nullptr;
        csoundDestroyGlobalVariable (csound, widgetUpdateQueueGlobalName);
    }
}

void postWidgetUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry)
{
    // The result is not passed on; a dropped post shows up only in takeDroppedCount.
    queue.post (entry);
}

void postValueUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry, WidgetUpdateQueue::ValuePosition* position)
{
    queue.postValue (entry, position);
}

juce::Array<QueuedWidgetUpdate> takeAllWidgetUpdates (WidgetUpdateQueue& queue)
{
    return queue.takeAll();
}
