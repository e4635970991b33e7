#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Setters of the identifiers whose arguments are texts: widget texts and combo box items with
    their submenus, file-list population, font style, shape, image files, film strips, imported
    widget files and bundles, and the prefixes and postfixes of value and popup displays. They run
    both on freshly parsed nodes and on live ones, so every write goes through the widget property
    accessors and notifies the node's listeners.
*/

/** Applies "text" and "items": "text" = the unquoted arguments (a lone text is doubled on a
    "button" or "filebutton", one text per state), then "comborange" = the number of arguments.
*/
void setTextItems (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& widgetType);

/** Applies "text:N" and "items:N": appends a submenu ("subM:" + name, then its items) to the
    node's "text" list, replacing a list that holds no submenu yet, then sets "comborange" to the
    list's length. The identifier is not used.
*/
void addSubMenuItems (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier);

/** Applies "populate": file type, folder and whether to ignore the last opened folder; a combo
    box's items are cleared so that the file list takes their place.
*/
void setPopulateProperties (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "fontStyle": bold 1, italic 2 and underlined 4 summed, for the words in that order;
    anything else gives 0.
*/
void setFontStyle (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "shape": "sharp" and "rounded" (with corners 5) become "square"; other words stay. */
void setShapeProperty (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "imgFile": the image property that the widget type and the kind word select. Widget
    types without images write nothing.
*/
void setImageFileProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& widgetType);

/** Applies "filmstrip": image file, frame count and the two removal counts, each as text. */
void setFilmStripProperties (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "import" (to "importfiles") and "bundle" (to "bundle"): the trimmed file names. Any
    other identifier writes nothing.
*/
void setImportFiles (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier);

/** Stores the arguments under the property named by identifier, with the escapes backslash-n and
    backslash-t turned into a line feed and a tab. Unless isPopup is true, line feeds, carriage
    returns and tabs are then removed, since value displays show one line.
*/
void setAffixProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier, bool isPopup);
