#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraSlider.h"

// A document may name a picture that is cut short or claims more pixels than exist: the slider's
// filmstrip then stays off instead of the decoder running past the data.
TEST (DamagedPicture, ATruncatedFilmstripLeavesThePlainSlider)
{
    LookAndFeelRendering::ScratchFolder scratch;
    const auto document = scratch.folder.getChildFile ("Instrument.csd");
    document.replaceWithText ("<CsoundSynthesizer></CsoundSynthesizer>");

    juce::Image strip (juce::Image::ARGB, 32, 160, true);
    juce::Graphics (strip).fillAll (juce::Colours::red);
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat().writeImageToStream (strip, encoded);

    const auto name = "cut" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".png";
    scratch.folder.getChildFile (name).replaceWithData (encoded.getData(), encoded.getDataSize() / 2);

    FakeWidgetHost host;
    VelmoraSlider slider (WidgetTestSupport::parseNode ("rslider bounds(0, 0, 60, 60) filmstrip(\"" + name + "\", 5)", document), &host);

    EXPECT_FALSE (slider.filmStrip.isValid());
    EXPECT_FALSE ((bool) slider.slider.getProperties()["filmstrip"]);
    LookAndFeelRendering::renderOnBlack (slider);
}
