/*
 * Checks the helpers that read and write widget properties on a juce::ValueTree, and
 * findWidgetTree, which looks up a child by channel or by name. The first group uses a fixture
 * whose listener records each reported change, so the tests can tell a real write from a repeated
 * one. The lookup group builds a small root with children and compares the handles that come back.
 * The last test stores extreme numbers directly in a node and reads them back as bounds.
 */
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "PropertyKindDescription.h"

#include "JoinedTexts.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;

namespace
{
namespace Ids = VelmoraIds;

/** Counts the property changes a node reports, and remembers their order. */
struct CountingListener : juce::ValueTree::Listener
{
    // The caller's tree must outlive this object, because the destructor uses it again to
    // unregister.
    explicit CountingListener (juce::ValueTree& t)
        : tree (t)
    {
        tree.addListener (this);
    }
    ~CountingListener() override { tree.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override { changes.add (property.toString()); }

    // A reference and not a copy: listeners are registered on one particular ValueTree object, so
    // removal has to go through the same object that added them.
    juce::ValueTree& tree;
    juce::StringArray changes;
};

class WidgetPropertiesTest : public ::testing::Test
{
protected:
    juce::ValueTree node{ "WidgetFromLine_0" };
    // Declared after node, so it is constructed once node exists and destroyed while node is still
    // alive. Swapping the two members would break both.
    CountingListener listener{ node };
};

TEST_F (WidgetPropertiesTest, NotifiesOnlyWhenTheKindOrTheValueChanges)
{
    setWidgetProperty (node, Ids::value, 1);
    // The same kind and value again, so the count stays at 1.
    setWidgetProperty (node, Ids::value, 1);
    EXPECT_EQ (listener.changes.size(), 1);

    setWidgetProperty (node, Ids::value, 1.0); // same number, other kind
    EXPECT_EQ (listener.changes.size(), 2);
    EXPECT_EQ (describeProperty (node, Ids::value), "double 1");

    // The float is stored as a double, which makes it identical to the 1.0 already there, and no
    // change is reported.
    setWidgetNumberProperty (node, Ids::value, 1.0f);
    EXPECT_EQ (listener.changes.size(), 2);

    setWidgetStringProperty (node, Ids::value, "1");
    EXPECT_EQ (listener.changes.size(), 3);
    setWidgetStringProperty (node, Ids::value, "1");
    EXPECT_EQ (listener.changes.size(), 3);

    setWidgetProperty (node, Ids::channel, arrayOf ({ "a", "b" }));
    // A second array, built separately with the same contents. Arrays are therefore compared
    // element by element and not by identity; one differing element, as in the next write, counts
    // as a change.
    setWidgetProperty (node, Ids::channel, arrayOf ({ "a", "b" }));
    EXPECT_EQ (listener.changes.size(), 4);
    setWidgetProperty (node, Ids::channel, arrayOf ({ "a", "c" }));
    EXPECT_EQ (listener.changes.size(), 5);
}

TEST_F (WidgetPropertiesTest, KeepsFirstWriteOrderAndReplacesInPlace)
{
    setWidgetProperty (node, Ids::left, 1);
    setWidgetProperty (node, Ids::top, 2);
    setWidgetProperty (node, Ids::left, 3);

    ASSERT_EQ (node.getNumProperties(), 2);
    // left was written first and last. It keeps position 0, because a rewrite replaces the value
    // and does not move the property to the end.
    EXPECT_EQ (node.getPropertyName (0), Ids::left);
    EXPECT_EQ (node.getPropertyName (1), Ids::top);
    EXPECT_EQ (describeProperty (node, Ids::left), "int 3");
}

TEST_F (WidgetPropertiesTest, StoredArraysAreCopiesButReadArraysAreShared)
{
    juce::var callers = arrayOf ({ "one", 2 });
    setWidgetProperty (node, Ids::items, callers);
    // Edits the caller's array after the write. The node still holds "one", so setWidgetProperty
    // must have stored its own copy.
    callers.getArray()->set (0, "changed");
    EXPECT_EQ (describeProperty (node, Ids::items), "array [text \"one\", int 2]");

    const auto before = listener.changes.size();
    auto read = getWidgetProperty (node, Ids::items);
    // Reading returns a var that shares the stored array, so this edit reaches the node. It does
    // not pass through a property write, and so the listener hears nothing; code that edits this
    // way must notify on its own.
    read.getArray()->set (0, "shared");
    EXPECT_EQ (describeProperty (node, Ids::items), "array [text \"shared\", int 2]");
    EXPECT_EQ (listener.changes.size(), before);
}

TEST_F (WidgetPropertiesTest, EmptyArrayIsStoredAsPresentVoid)
{
    setWidgetProperty (node, Ids::items, juce::var (juce::Array<juce::var>()));

    // Both readers give the same results for this property as for one that was not set, so
    // hasProperty is needed to tell the two apart.
    EXPECT_TRUE (node.hasProperty (Ids::items));
    EXPECT_EQ (describeProperty (node, Ids::items), "void");
    EXPECT_EQ (getWidgetStringProperty (node, Ids::items), "");
    EXPECT_EQ (getWidgetNumberProperty (node, Ids::items), 0.0f);
}

TEST_F (WidgetPropertiesTest, InvalidHandlesAndMissingPropertiesReadEmpty)
{
    // A default-constructed ValueTree refers to no node. The three writes below must have no
    // effect and must not crash.
    juce::ValueTree invalid;
    setWidgetProperty (invalid, Ids::value, 1);
    setWidgetStringProperty (invalid, Ids::text, "x");
    setWidgetBounds (invalid, { 1, 2, 3, 4 });

    // Runs the same checks on the invalid handle and on a valid node without properties: both read
    // as void, empty text, 0 and an empty rectangle.
    for (auto tree : { invalid, node })
    {
        EXPECT_TRUE (getWidgetProperty (tree, Ids::value).isVoid());
        EXPECT_EQ (getWidgetStringProperty (tree, Ids::text), "");
        EXPECT_EQ (getWidgetNumberProperty (tree, Ids::value), 0.0f);
        EXPECT_EQ (getWidgetBounds (tree), juce::Rectangle<int>());
    }
}

TEST_F (WidgetPropertiesTest, NumberWriteWidensTheFloat)
{
    setWidgetNumberProperty (node, Ids::value, 0.1f);
    // 0.1 has no exact float form. Widening keeps the float's error, so the stored double is not
    // equal to 0.1.
    EXPECT_EQ (describeProperty (node, Ids::value), "double 0.10000000149011612");
}

TEST_F (WidgetPropertiesTest, ReadersConvertTheFirstElementOrTheValue)
{
    struct Case
    {
        juce::var stored;
        const char* text;
        float number;
    };

    // Numbers are read from the start of a text, so "12abc" gives 12 and "abc" gives 0. For an
    // array only the first element counts: {3, 4} reads as "3" and 3.
    const Case cases[] = {
        { "12abc", "12abc", 12.0f },
        { "abc", "abc", 0.0f },
        { arrayOf ({ 3, 4 }), "3", 3.0f },
        { arrayOf ({ "gain", "pan" }), "gain", 0.0f },
        { 5, "5", 5.0f },
        { 1.0, "1.0", 1.0f },
        { 0.5, "0.5", 0.5f },
    };

    for (const auto& c : cases)
    {
        setWidgetProperty (node, Ids::value, c.stored);
        EXPECT_EQ (getWidgetStringProperty (node, Ids::value), c.text) << describe (c.stored);
        EXPECT_EQ (getWidgetNumberProperty (node, Ids::value), c.number) << describe (c.stored);
    }
}

TEST_F (WidgetPropertiesTest, BoundsAreFourIntegersWrittenInOrder)
{
    // Sets top to the value the bounds will bring, then clears the record. Writing 20 again is no
    // change, which is why top is absent from the expected list.
    setWidgetProperty (node, Ids::top, 20);
    listener.changes.clear();

    setWidgetBounds (node, { 10, 20, 30, 40 });
    EXPECT_EQ (joined (listener.changes), joined (juce::StringArray ({ "left", "width", "height" })));
    EXPECT_EQ (describeProperty (node, Ids::width), "int 30");

    // Bounds can be stored in other kinds. 10.7 is cut to 10, not rounded to 11, and the text "40"
    // is read as a number.
    setWidgetProperty (node, Ids::left, 10.7);
    setWidgetProperty (node, Ids::height, "40");
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (10, 20, 30, 40));
}

//==============================================================================
class FindWidgetTreeTest : public ::testing::Test
{
protected:
    juce::ValueTree addChild (const juce::String& type, const juce::var& channel, const juce::String& name)
    {
        // The number of existing children makes each node type distinct: the first child is
        // WidgetFromLine_0. The returned handle is the same node that is appended to root, so
        // tests can compare it with a search result.
        juce::ValueTree child ("WidgetFromLine_" + juce::String (root.getNumChildren()));
        setWidgetStringProperty (child, Ids::type, type);
        setWidgetProperty (child, Ids::channel, channel);
        setWidgetStringProperty (child, Ids::name, name);
        root.appendChild (child, nullptr);
        return child;
    }

    juce::ValueTree root{ "VelmoraWidgetData" };
};

TEST_F (FindWidgetTreeTest, ByChannelMatchesArraysByTheirFirstNameAndPlainTexts)
{
    addChild ("label", "", "label0");
    auto range = addChild ("hrange", arrayOf ({ "low", "high" }), "low");
    auto text = addChild ("texteditor", "words", "ed");

    // ValueTree equality means the same underlying node, so a copy with equal properties would not
    // pass.
    EXPECT_EQ (findWidgetTree (root, "low", true), range);
    EXPECT_EQ (findWidgetTree (root, "words", true), text);
    // Only the first name of a channel array is searched, and the match is case-sensitive. A miss
    // is recognised by its node type "empty".
    EXPECT_EQ (findWidgetTree (root, "high", true).getType().toString(), "empty");
    EXPECT_EQ (findWidgetTree (root, "Low", true).getType().toString(), "empty");

    // The result is the child itself: writes through it reach the tree.
    setWidgetProperty (findWidgetTree (root, "low", true), Ids::value, 3);
    EXPECT_EQ (describeProperty (root.getChild (1), Ids::value), "int 3");
}

TEST_F (FindWidgetTreeTest, ByNameFormIsTheFirstChild)
{
    auto label = addChild ("label", "l", "label0");
    addChild ("form", "form", "form");
    auto slider = addChild ("rslider", "gain", "knob");

    // Asking for the name "form" yields the child at index 0, here a label, although the next
    // child really is named "form". Callers rely on position for this one name.
    EXPECT_EQ (findWidgetTree (root, "form", false), label);
    EXPECT_EQ (findWidgetTree (root, "knob", false), slider);
    // "gain" is the slider's channel. With false as the last argument only names are compared, so
    // it is not found.
    EXPECT_EQ (findWidgetTree (root, "gain", false).getType().toString(), "empty");
}

TEST_F (FindWidgetTreeTest, AMissIsAFreshEmptyNode)
{
    // Covers a root without children, where even "form" has no first child to return, and an
    // invalid root.
    for (auto tree : { root, juce::ValueTree() })
    {
        const auto miss = findWidgetTree (tree, "form", false);
        EXPECT_TRUE (miss.isValid());
        EXPECT_EQ (miss.getType().toString(), "empty");
        EXPECT_EQ (miss.getNumProperties(), 0);
        // The returned node has no parent, so writing to a miss does not alter the searched tree.
        EXPECT_FALSE (miss.getParent().isValid());
    }
}
} // namespace

TEST (WidgetBounds, OutOfRangeNumbersSaturateInsteadOfOverflowing)
{
    juce::ValueTree node ("widget");
    // The values are set directly on the node because setWidgetBounds takes integers and could not
    // carry them. The width, 11111111160, exceeds the largest int, 2147483647, and the height is
    // not a number at all.
    node.setProperty (VelmoraIds::left, 1.0e30, nullptr);
    node.setProperty (VelmoraIds::top, -1.0e30, nullptr);
    node.setProperty (VelmoraIds::width, 11111111160.0, nullptr);
    node.setProperty (VelmoraIds::height, std::nan (""), nullptr);

    // Limited well inside the int range: the graphics code adds positions and sizes, and a sum that
    // overflowed there crashed the window's first paint.
    constexpr int limit = maximumWidgetCoordinate;
    // Each number is limited on its own: too large becomes the limit, too small its negative, and
    // NaN becomes 0.
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (limit, -limit, limit, 0));

    // Positions may be negative and stay -5, while a size below zero is raised to 0, so a width of
    // -30 reads as 0.
    node.setProperty (VelmoraIds::left, -5, nullptr);
    node.setProperty (VelmoraIds::top, 7, nullptr);
    node.setProperty (VelmoraIds::width, -30, nullptr);
    node.setProperty (VelmoraIds::height, 40, nullptr);
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (-5, 7, 0, 40)) << "a negative size is none";
}
