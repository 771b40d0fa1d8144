#pragma once

namespace bus {
class Registry;
/// Adds the classes of the stored-state and start-up subsystem.
void registerState(Registry& r);
}  // namespace bus
