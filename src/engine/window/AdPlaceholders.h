#pragma once
// Stand-ins for the ads in the window: a strip where a banner shows and a panel for an open
// interstitial, each with a close button. Draws into the current Dear ImGui frame, after the widgets.

#include <functional>

#include "platform/Overlay.h"
#include "platform/ads/AdServingSdk.h"

struct ImFont;

namespace bus::engine {

class SimulatedAds;

/// Where a banner at `position` shows on a screen of that size, in pixels from the bottom-left:
/// the standard 320 x 50 in the UI's reference pixels, scaled as the canvases are, centred on that
/// edge.
Rect bannerRect(AdPosition position, float screenWidth, float screenHeight);

/// Screen size in pixels; `fontFor` gives the widgets' font for a size (none: Dear ImGui's own).
void drawAdPlaceholders(SimulatedAds& ads, float screenWidth, float screenHeight,
                        const std::function<ImFont*(float)>& fontFor = {});

}  // namespace bus::engine
