#pragma once
// Where dialogs, toasts and list dialogs sit and how large they are shown: above everything
// else on their layer, and never wider than the window.
namespace Overlay {

// The z order of an overlay on its layer.
constexpr int kZ = 1000;
// The room kept free either side of an overlay that is wider than the window.
constexpr float kWindowMargin = 10;
// The scale that shows a box of this width whole on the window, with kWindowMargin either
// side: 1 for boxes that fit. A long message or toast is laid out at its full width (the
// wrap widths stay as they are) and shown a little smaller.
float scaleToFitWindow(float width);

}  // namespace Overlay
