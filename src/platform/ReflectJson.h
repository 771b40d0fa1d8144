#pragma once
// The JSON side of the registry, for the code that parses scene files or shows field values.

#include <nlohmann/json.hpp>

#include "platform/Reflect.h"

namespace bus {

/// A value of a field type, written as a scene file would.
template <class T>
Json showValue(const T& v) {
  Json out;
  FieldTraits<T>::show(v, out);
  return out;
}

}  // namespace bus
