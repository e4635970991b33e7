#include "VelmoraStandaloneApp.h"

#include "QuitSignals.h"
#include "processor/EngineControlPeriod.h"
#include "processor/LinuxPlatform.h"

VelmoraStandaloneApp::VelmoraStandaloneApp()
{
    appProperties.setStorageParameters (getSettingsOptions (getApplicationName()));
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
    return "2.8.100";
}

juce::StandaloneFilterWindow* VelmoraStandaloneApp::createWindow()
{
    return new juce::StandaloneFilterWindow (getApplicationName(),
                                             juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                             appProperties.getUserSettings(),
                                             false,
                                             {},
                                             nullptr,
                                             {});
}

void VelmoraStandaloneApp::initialise (const juce::String&)
{
    // Before the first engine, so that the engine library installs no signal handlers of its own.
    initialiseEngineLibrary();
    installQuitSignalHandlers();
    startTimer (50);

    mainWindow.reset (createWindow());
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
