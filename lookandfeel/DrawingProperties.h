#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  What the look-and-feels share: reading the drawing values that widgets leave in a JUCE
    component's own property set, the image-path rule, the custom-font rule, and a few drawing
    steps that both the flat and the main look-and-feel perform the same way.
*/

/** Names of the values widgets store in their JUCE components' property sets for drawing. */
namespace DrawingPropertyNames
{
inline const juce::Identifier corners{ "corners" };
inline const juce::Identifier cornersize{ "cornersize" };
inline const juce::Identifier outlinecolour{ "outlinecolour" };
inline const juce::Identifier outlinethickness{ "outlinethickness" };
inline const juce::Identifier linethickness{ "linethickness" };
inline const juce::Identifier shape{ "shape" };
inline const juce::Identifier valueTextBoxBounds{ "valueTextBoxBounds" };
inline const juce::Identifier sliderBounds{ "sliderBounds" };
inline const juce::Identifier filmstrip{ "filmstrip" };
inline const juce::Identifier gradient{ "gradient" };
inline const juce::Identifier gapmarkers{ "gapmarkers" };
inline const juce::Identifier trackerthickness{ "trackerthickness" };
inline const juce::Identifier trackerbgcolour{ "trackerbgcolour" };
inline const juce::Identifier trackerinnerradius{ "trackerinnerradius" };
inline const juce::Identifier trackerouterradius{ "trackerouterradius" };
inline const juce::Identifier trackerCentre{ "trackerCentre" };
inline const juce::Identifier markerthickness{ "markerthickness" };
inline const juce::Identifier markerstart{ "markerstart" };
inline const juce::Identifier markerend{ "markerend" };
inline const juce::Identifier markercolour{ "markercolour" };
inline const juce::Identifier imgbuttonon{ "imgbuttonon" };
inline const juce::Identifier imgbuttonoff{ "imgbuttonoff" };
inline const juce::Identifier imgbuttonover{ "imgbuttonover" };
inline const juce::Identifier imggroupbox{ "imggroupbox" };
inline const juce::Identifier imgslider{ "imgslider" };
inline const juce::Identifier imgsliderbg{ "imgsliderbg" };
} // namespace DrawingPropertyNames

/** A number from the component's property set; the fallback when it is absent or not finite. */
double getDrawingNumber (const juce::Component& component, const juce::Identifier& name, double fallback);

/** A number from the component's property set truncated to an integer (saturating at the int range). */
int getDrawingInteger (const juce::Component& component, const juce::Identifier& name, int fallback);

/** A colour stored as hexadecimal ARGB text in the component's property set. */
juce::Colour getDrawingColour (const juce::Component& component, const juce::Identifier& name, juce::Colour fallback);

/** True when the path names an existing file that is not a folder and is not a ".csd" document;
    a relative path is taken from the current working directory.
*/
bool isUsableImagePath (const juce::String& path);

/** The file an image property names, or a default juce::File when the path is not usable. */
juce::File getUsableImageFile (const juce::Component& component, const juce::Identifier& name);

/** The path an image property holds, as text. */
juce::String getImagePath (const juce::Component& component, const juce::Identifier& name);

/** A custom font taller than this counts as no custom font at all. */
inline constexpr float noCustomFontHeight = 900.0f;

/** True when the font is a real custom font (not the "no custom font" placeholder). */
bool hasCustomFont (const juce::Font& customFont);

/** The look-and-feels' font rule: without a custom font a new font of the size and style; with
    one, the custom font itself takes the size (the member keeps it) and a copy is returned.
*/
juce::Font requestFont (juce::Font& customFont, float size, int styleOfNewFont);

/** JUCE's slider layout (LookAndFeel_V2's), with the text-box and slider rectangles replaced by
    the slider's "valueTextBoxBounds" and "sliderBounds" properties when they hold arrays of (at
    least) four numbers.
*/
juce::Slider::SliderLayout getSliderLayoutWithOverrides (juce::LookAndFeel_V2& lookAndFeel, juce::Slider& slider);

/** True when the slider's range holds no values (its maximum is not above its minimum). */
bool hasEmptyRange (const juce::Slider& slider);

/** The slider's proportion of length for a value, 0 for an empty range or a result that is not
    finite, so that drawing never works with NaN positions.
*/
double getSafeProportionOfLength (const juce::Slider& slider, double value);

/** A position handed to a drawing method, replaced by the fallback when it is not finite. */
float getFinitePosition (float position, float fallback);

/** What both look-and-feels read from a linear slider before drawing its track. */
struct LinearTrackReading
{
    float radius;            ///< the thumb radius less 2
    float zeroProportion;    ///< of the value 0 when the range starts below 0, else 0
    float thickness;         ///< "trackerthickness", 0.75 by default
    double value;            ///< the current value
    float minimumProportion; ///< of the minimum value of a two-value slider
    float maximumProportion; ///< of the maximum value of a two-value slider
    juce::Colour track;      ///< the track colour
    bool startsBelowZero;    ///< the range's minimum is below 0
};

/** Reads a linear slider's track values with the look-and-feel's thumb radius. */
LinearTrackReading readLinearTrack (juce::Slider::LookAndFeelMethods& lookAndFeel, juce::Slider& slider);

/** LinearHorizontal, LinearBar, TwoValueHorizontal and ThreeValueHorizontal. */
bool isHorizontalSliderStyle (juce::Slider::SliderStyle style);

/** Draws a linear slider: bar styles as one rounded bar in the thumb colour whatever the value,
    every other style as the look-and-feel's track background and then its thumb.
*/
void drawLinearSliderParts (juce::Slider::LookAndFeelMethods& lookAndFeel, juce::Graphics& g, int x, int y, int width,
                            int height, float sliderPos, float minSliderPos, float maxSliderPos,
                            juce::Slider::SliderStyle style, juce::Slider& slider);

/** Under the mouse or being dragged, and enabled. */
bool isSliderHovered (const juce::Slider& slider);

/** The thumb colour as linear slider thumbs show it: saturation up with keyboard focus, down
    without, then contrasted while pressed or hovered.
*/
juce::Colour getSliderKnobColour (const juce::Slider& slider);

/** The outline thickness of linear slider thumbs: 0.8 enabled, 0.3 disabled. */
float getSliderKnobOutlineThickness (const juce::Slider& slider);

/** The centre line and eight ticks drawn across a linear slider's track. For a horizontal track
    the lines are vertical at x = centre (and centre ± i × length / 9) across crossSize; for a
    vertical track they are horizontal at y = centre across crossSize.
*/
void drawGapMarkers (juce::Graphics& g, bool horizontal, float length, float crossSize, float centre, float centreThickness);

/** Fills a two-value slider pointer shape with its shaded gradients and strokes its outline. */
void fillAndStrokePointer (juce::Graphics& g, const juce::Path& pointer, float x, float y, float diameter,
                           juce::Colour colour, float outlineThickness);

/** Draws a text button's text fitted between the indents that its height and connected edges give,
    with the rectangle narrowed by narrowing pixels.
*/
void drawFittedButtonText (juce::Graphics& g, juce::TextButton& button, const juce::Font& font, int narrowing);

/** Draws a document window's icon and name within the title space of its title bar. */
void drawTitleBarTitle (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                        const juce::Image* icon, bool drawTitleTextOnLeft, const juce::LookAndFeel& lookAndFeel);
