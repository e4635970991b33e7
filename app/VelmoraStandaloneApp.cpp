#include "VelmoraStandaloneApp.h"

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
    mainWindow.reset (createWindow());
    mainWindow->setVisible (true);
}

void VelmoraStandaloneApp::shutdown()
{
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
