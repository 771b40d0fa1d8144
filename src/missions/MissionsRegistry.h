#pragma once
// The parking missions' classes, for scene files.

namespace bus {
class Registry;
void registerMissions(Registry& r);
}  // namespace bus
