#pragma once

namespace bus {
class Registry;
/// Adds the classes of the garage, shop and customisation subsystem.
void registerGarage(Registry& r);
}  // namespace bus
