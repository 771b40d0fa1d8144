#pragma once
// Where the player's pointer lands among the widgets: the order they are drawn in, the control a
// mouse reaches, and the control a finger reaches, which may lie a little beside it.

#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace bus {

/// The active objects in the order their widgets are drawn: depth-first in scene order, parents
/// before children, with the widgets of a Canvas of higher sorting order after those of lower ones
/// (equal orders keep scene order). Nothing under a disabled Canvas.
std::vector<GameObject*> widgetDrawingOrder(Scene& scene);

/// Whether the object has a control that is active and enabled.
bool hasLiveControl(const GameObject& o);

/// The object whose controls take the pointer at `point` (pixels from the bottom-left): the
/// picture or control drawn last under it, or that one's nearest parent with a control, as a
/// button takes the clicks on its own picture and label. Null when no control is there, so that a
/// panel drawn over buttons keeps the clicks from them.
const GameObject* widgetAt(const std::vector<GameObject*>& order, Vec2 point);

/// The control a fingertip at `point` reaches: the one under it, or else the nearest whose rectangle,
/// grown to at least `reach` pixels a side about its centre, holds the point and that nothing
/// drawn over it covers there. A fingertip is wider than a mouse's point, and small controls are
/// meant to be touched.
const GameObject* widgetForFinger(const std::vector<GameObject*>& order, Vec2 point, float reach);

/// Whether a finger held down takes the pointer-down control (a pedal) that comes under it without
/// its landing there: when it holds no live control (what it went down on has gone with a reload,
/// it went down on a veil that has lifted, or on nothing) and has stayed where it landed, strayed
/// less than 1.5 mm (as Dear ImGui tells a press from a drag by 6 pixels of a desktop screen). A
/// finger sliding across the screen is steering the view, and picks up nothing on its way. The
/// screen's size as for fingerReach.
bool heldFingerTakesOver(bool holdsLiveControl, float strayedPixels, float pixelsPerMillimetre,
                         float screenHeight);

/// The size a fingertip can aim at, in screen pixels, on a screen of that many pixels per
/// millimetre (0: unknown, taken for a phone held sideways, 65 mm tall).
float fingerReach(float pixelsPerMillimetre, float screenHeight);

}  // namespace bus
