#pragma once

namespace bus {
class Registry;
/// Adds the platform's own components (widgets, physics, rendering, audio ports).
void registerPlatform(Registry& r);
}  // namespace bus
