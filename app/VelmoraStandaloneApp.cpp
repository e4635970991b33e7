#include "VelmoraStandaloneApp.h"

#include "QuitSignals.h"
#include "model/BoundedFile.h"
#include "VelmoraPluginFactory.h"
#include "processor/EngineControlPeriod.h"
#include "processor/LinuxPlatform.h"

VelmoraStandaloneApp::VelmoraStandaloneApp()
{
    auto options = getSettingsOptions (getApplicationName());
    juce::String refusal;

    // JUCE reads the settings file itself, without a bound: a device or a pipe in its place would
    // hang the start. Such a file is left alone, and this run keeps its settings in memory only.
    if (BoundedFile::checkFile (options.getDefaultFile(), &refusal) == BoundedFile::Check::refused)
    {
        juce::Logger::writeToLog (refusal + "; the settings are neither read nor saved in this run");
        options.filenameSuffix = ".settings-refused";
        options.doNotSave = true;
    }

    appProperties.setStorageParameters (options);
}

VelmoraStandaloneApp::~VelmoraStandaloneApp()
{
    mainWindow = nullptr;
}

const juce::String VelmoraStandaloneApp::getApplicationName()
{
    return ::getApplicationName();
}

const juce::String VelmoraStandaloneApp::getApplicationVersion()
{
    return VELMORA_VERSION_STRING;
}

juce::StandaloneFilterWindow* VelmoraStandaloneApp::createWindow()
{
    // Every channel of every bus the document declares reaches the device (JUCE's holder would open
    // the first bus alone), and without saved settings the device starts at the document's rate.
    const auto request = getDeviceRequest (findCsdFile (getCurrentExecutable()));
    juce::AudioDeviceManager::AudioDeviceSetup preferredSetup;
    preferredSetup.sampleRate = request.sampleRate;
    juce::Array<juce::StandalonePluginHolder::PluginInOuts> channels;
    channels.add ({ (short) request.inputChannels, (short) request.outputChannels });

    return new juce::StandaloneFilterWindow (getApplicationName(),
                                             juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                             appProperties.getUserSettings(),
                                             false,
                                             {},
                                             request.sampleRate > 0 ? &preferredSetup : nullptr,
                                             channels);
}

void VelmoraStandaloneApp::matchDeviceRateToDocument()
{
    const auto request = getDeviceRequest (findCsdFile (getCurrentExecutable()));

    if (request.sampleRate <= 0 || mainWindow == nullptr || mainWindow->pluginHolder == nullptr)
        return;

    auto& deviceManager = mainWindow->pluginHolder->deviceManager;
    auto* device = deviceManager.getCurrentAudioDevice();

    if (device == nullptr || juce::roundToInt (device->getCurrentSampleRate()) == request.sampleRate)
        return;

    // Saved settings may have opened the device at another rate: the document's is asked for first.
    if (device->getAvailableSampleRates().contains ((double) request.sampleRate))
    {
        auto setup = deviceManager.getAudioDeviceSetup();
        setup.sampleRate = request.sampleRate;
        deviceManager.setAudioDeviceSetup (setup, true);
        device = deviceManager.getCurrentAudioDevice();
    }

    if (device != nullptr && juce::roundToInt (device->getCurrentSampleRate()) != request.sampleRate)
        juce::Logger::writeToLog ("The device cannot run at the document's rate of " + juce::String (request.sampleRate) + " Hz; the engine runs at the device's " + juce::String (juce::roundToInt (device->getCurrentSampleRate())) + " Hz");
}

void VelmoraStandaloneApp::initialise (const juce::String&)
{
    // Before the first engine, so that the engine library installs no signal handlers of its own.
    initialiseEngineLibrary();
    installQuitSignalHandlers();
    startTimer (50);

    mainWindow.reset (createWindow());
    matchDeviceRateToDocument();
    mainWindow->setVisible (true);
}

void VelmoraStandaloneApp::timerCallback()
{
    if (quitSignalHandled || ! quitSignalReceived())
        return;

    quitSignalHandled = true;
    systemRequestedQuit();
}

void VelmoraStandaloneApp::shutdown()
{
    stopTimer();
    mainWindow = nullptr;
    appProperties.saveIfNeeded();
}

void VelmoraStandaloneApp::systemRequestedQuit()
{
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, []
                                     {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit(); });
    }
    else
    {
        quit();
    }
}

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new VelmoraStandaloneApp();
}
