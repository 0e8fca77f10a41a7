#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

Application* currentApplication = nullptr;
LanguageType deviceLanguage = LanguageType::English;

} // namespace

Application::Application() {
    if (currentApplication) {
        assertLog("Application: a second application object replaces the first");
    }
    currentApplication = this;
}

Application::~Application() {
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::instance() {
    return currentApplication;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

LanguageType Application::currentLanguage() const {
    return deviceLanguage;
}

void Application::setCurrentLanguage(LanguageType language) {
    deviceLanguage = language;
}

} // namespace engine
