#pragma once

#include <unordered_map>

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/*  The accessors through which every part of the program reads and writes one property of one
    widget node. Nodes are passed by value: a juce::ValueTree is a handle, so writes land in the node
    that every holder shares. Every write follows juce::ValueTree::setProperty's rule: listeners hear
    of it only when the value's kind or value changes. Writes to an invalid handle are dropped.
*/

/** A copy of the property's value; void for an invalid handle or a missing property. */
juce::var getWidgetProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier);

/** Stores the value. An array is stored as a new list of element copies (so the caller's list never
    becomes the node's); an empty array is stored as the void value.
*/
void setWidgetProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, const juce::var& value);

/** setWidgetProperty for a caller that holds the node: writing many rows makes no handle per row. */
void writeWidgetProperty (juce::ValueTree& widgetTree, const juce::Identifier& identifier, const juce::var& value);

/** Stores the text as a text value. */
void setWidgetStringProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, const juce::String& text);

/** Stores the value widened to a double. */
void setWidgetNumberProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier, float value);

/** The text of element 0 when the property holds a non-empty array, else the value's own text;
    the empty text for a missing property or an invalid handle.
*/
juce::String getWidgetStringProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier);

/** Element 0 of a non-empty array, else the value, as a double narrowed to float; 0 when missing. */
float getWidgetNumberProperty (juce::ValueTree widgetTree, const juce::Identifier& identifier);

/** The number getWidgetNumberProperty reads from a property that holds this value. */
float widgetNumberOf (const juce::var& value);

/** Writes "left", "top", "width" and "height" as integers, in that order. */
void setWidgetBounds (juce::ValueTree widgetTree, juce::Rectangle<int> bounds);

/** The most a widget's position or size may be: any larger number is taken as this one. */
inline constexpr int maximumWidgetCoordinate = 1 << 20;

/** The bounds with the position limited to +-maximumWidgetCoordinate and the size to 0 to it. */
juce::Rectangle<int> limitWidgetBounds (juce::Rectangle<int> bounds);

/** The rectangle made of "left", "top", "width" and "height" (a missing one counts 0), limited by limitWidgetBounds. */
juce::Rectangle<int> getWidgetBounds (juce::ValueTree widgetTree);

/** Every child of rootTree by its first channel, as findWidgetTree with byChannel finds it (the first
    child of a channel wins): built once, it spares a scan of the tree for each of many lookups.
*/
std::unordered_map<juce::String, juce::ValueTree> indexWidgetsByChannel (juce::ValueTree rootTree);

/** Finds the child of rootTree whose channel (byChannel true) or name (byChannel false) equals key.
    By name, the key "form" means the first child. Returns the child itself, so writes through the
    result reach the widget tree, or a new detached node of type "empty" when nothing matches.
*/
juce::ValueTree findWidgetTree (juce::ValueTree rootTree, const juce::String& key, bool byChannel);
