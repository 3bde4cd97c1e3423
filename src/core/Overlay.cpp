#include "core/Overlay.h"

#include "engine/scene/director.h"

float Overlay::scaleToFitWindow(float width) {
    const float room = ve::Director::instance().getWinSize().width - 2 * kWindowMargin;
    return width > room && width > 0 ? room / width : 1.0f;
}
