#pragma once

#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

/** The standalone application: named after its executable, so the window title and the settings
    file follow the executable's name, with the plug-in's window as its main window.
*/
class VelmoraStandaloneApp : public juce::JUCEApplication,
                             private juce::Timer
{
public:
    VelmoraStandaloneApp();
    ~VelmoraStandaloneApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;

    /** A new main window holding the plug-in. */
    virtual juce::StandaloneFilterWindow* createWindow();

private:
    /** Asks the device for the document's sample rate when it runs at another; logs one line when
        it cannot (the engine then runs at the device's rate).
    */
    void matchDeviceRateToDocument();

    /** Turns a quit signal into the same quit request as closing the window. */
    void timerCallback() override;

    juce::ApplicationProperties appProperties;
    bool quitSignalHandled = false;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE (VelmoraStandaloneApp)
};
