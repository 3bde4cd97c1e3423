#include "engine/services/native_host.h"

#include "engine/services/config.h"

namespace ve {

namespace {
NativeHost* g_host = nullptr;
NativeMethods* g_methods = nullptr;
}  // namespace

void defineHostClassSettings() {
    Config::instance().define({
        {"host.bridge_class", "org/velmira/host/VelmiraBridge",
         "Class path of the host's bridge class (actions, vibration, file queries, sharing)"},
        {"host.activity_class", "org/velmira/host/VelmiraActivity",
         "Class path of the host's activity class (location, alarm service, map)"},
    });
}

void setNativeHost(NativeHost* host) { g_host = host; }
NativeHost* nativeHost() { return g_host; }
void setNativeMethods(NativeMethods* methods) { g_methods = methods; }
NativeMethods* nativeMethods() { return g_methods; }

std::string hostBridgeClass() {
    defineHostClassSettings();
    return Config::instance().get("host.bridge_class");
}

std::string hostActivityClass() {
    defineHostClassSettings();
    return Config::instance().get("host.activity_class");
}

}  // namespace ve
