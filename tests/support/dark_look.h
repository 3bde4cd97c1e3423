#pragma once
// The dark look for the screens a test builds, and the light look again when it ends, so
// that the next test starts light whatever it opens.
#include "core/Theme.h"
#include "engine/services/user_default.h"

namespace testing_support {

class DarkLook {
public:
    DarkLook() { show(ThemeChoice::Dark, true); }
    ~DarkLook() { show(ThemeChoice::Light, false); }
    DarkLook(const DarkLook&) = delete;
    DarkLook& operator=(const DarkLook&) = delete;

private:
    static void show(ThemeChoice choice, bool screenDrawnInBothLooks) {
        ve::UserDefault::instance().setInteger("theme", static_cast<int>(choice));
        Theme::enterScreen(screenDrawnInBothLooks);
        Theme::apply();
    }
};

}  // namespace testing_support
