#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look-and-feel the editor and most widgets draw with: shaded buttons and toggle faces,
    combo boxes, labels, popup menus, scroll bars, tooltips, alert windows, group boxes, window
    title bars and sliders. Widgets steer it through the colour ids of their JUCE components and
    through values in the components' property sets (image paths, corners, thicknesses).
*/
class VelmoraLookAndFeel2 : public juce::LookAndFeel_V3
{
public:
    VelmoraLookAndFeel2();
    ~VelmoraLookAndFeel2() override;

    //==============================================================================
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;

    //==============================================================================
    /** How far the bottom of a window title bar is contrasted from its top. */
    float titleBarContrast = 0.0f;

    /** The font the owning widget wants its texts in; taller than 900 means none is set. */
    juce::Font customFont;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraLookAndFeel2)
};

//==============================================================================
/** A toggle face of width × height: a round lamp, or a rounded rectangle when rectangle is true,
    lit when on. Gives an invalid image when either size is below one pixel.
*/
juce::Image createToggleImage (float width, float height, bool on, juce::Colour colour, bool rectangle, float cornerSize);

/** Draws that toggle face into g, with its top left corner at the origin. */
void drawToggleFace (juce::Graphics& g, float width, float height, bool on, juce::Colour colour, bool rectangle, float cornerSize);

/** Draws an SVG file stretched to width × height, then transformed; nothing for a missing file, a
    document that is not SVG, or one that the SVG limits refuse.
*/
void drawSvgFile (juce::Graphics& g, const juce::File& svgFile, int width, int height,
                  const juce::AffineTransform& transform);

/** The text, or as many of its first characters as fit in maxWidth followed by "..". */
juce::String fitTextToWidth (const juce::String& text, const juce::Font& font, float maxWidth);

/** The 10 × 10 tick drawn beside ticked popup-menu items. */
juce::Image createTickImage();

/** The centred, balanced layout of a tooltip text in a plain 13-pixel font, at most 400 wide. */
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

/** Draws a two-value slider pointer: a tapered shape of the given diameter, turned by direction
    quarter turns about its centre.
*/
void drawPointerThumb (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour,
                       float outlineThickness, int direction);

/** Draws a shaded linear slider thumb filling the ellipse (x, y, width, height). */
void drawSphereThumb (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour);
