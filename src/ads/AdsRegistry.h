#pragma once
// The advertising subsystem's classes, for scene files.

namespace bus {
class Registry;
void registerAds(Registry& r);
}  // namespace bus
