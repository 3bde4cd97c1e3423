#include "engine/platform/application.h"

#include "engine/scene/director.h"

namespace ve {

namespace {
Application* currentApp = nullptr;
}

Application::Application() { currentApp = this; }
Application::~Application() { if (currentApp == this) currentApp = nullptr; }
Application* Application::current() { return currentApp; }
void Application::applicationDidEnterBackground() { Director::instance().stopAnimation(); }
void Application::applicationWillEnterForeground() { Director::instance().startAnimation(); }

}  // namespace ve
