#pragma once
// The program's application object: the platform calls its three hooks. There is one at a time.
#include <string>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    // Start-up: build the first scene. Returns false to refuse to start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app goes to the background / comes back.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching; the platform loop then drives the frames.
    // Returns 0 when start-up succeeded.
    int run();

    // The device language, as the platform set it (English by default).
    LanguageType currentLanguage() const;
    static void setCurrentLanguage(LanguageType language);
};

} // namespace engine
