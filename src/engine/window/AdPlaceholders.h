#pragma once
// Stand-ins for the ads in the window: a strip where a banner shows and a panel for an open
// interstitial, each with a close button. Draws into the current Dear ImGui frame, after the widgets.

namespace bus::engine {

class SimulatedAds;

/// Screen size in pixels.
void drawAdPlaceholders(SimulatedAds& ads, float screenWidth, float screenHeight);

}  // namespace bus::engine
