/*
 * Turns JSON into typed field values and back, keeps the registry of component classes, and
 * connects events to operations by name. Readers return false on a bad value, some also reporting
 * why through the LoadContext. A binding is resolved once, when read: its target, class, operation
 * and fixed arguments are looked up and checked, and invoking it later only follows the stored
 * pointers. Those pointers rely on the registry keeping each ClassInfo at one address, so classes
 * must be registered before the bindings that name them are read.
 */
#include "platform/Reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "platform/ReflectJson.h"

namespace bus {

// ---- field types ----

bool FieldTraits<bool>::read(const Json& j, bool& v, LoadContext&) {
  if (!j.is_boolean()) return false;
  v = j.get<bool>();
  return true;
}
void FieldTraits<bool>::show(const bool& v, Json& out) { out = v; }

bool FieldTraits<int>::read(const Json& j, int& v, LoadContext&) {
  if (!j.is_number_integer()) return false;
  auto n = j.get<long long>();
  if (n < INT32_MIN || n > INT32_MAX) return false;
  v = static_cast<int>(n);
  return true;
}
void FieldTraits<int>::show(const int& v, Json& out) { out = v; }

// The wrong JSON type is refused without a message; a number that does not fit gets one of its
// own.
bool FieldTraits<float>::read(const Json& j, float& v, LoadContext& ctx) {
  if (!j.is_number()) return false;
  if (readFloat(j, v)) return true;
  // Refused as an int field refuses what int cannot hold: narrowed, it would become infinity.
  ctx.error(j.dump() + " is past the range of a float");
  return false;
}
void FieldTraits<float>::show(const float& v, Json& out) { out = v; }

bool FieldTraits<std::string>::read(const Json& j, std::string& v, LoadContext&) {
  if (!j.is_string()) return false;
  v = j.get<std::string>();
  return true;
}
void FieldTraits<std::string>::show(const std::string& v, Json& out) { out = v; }

bool FieldTraits<Vec2>::read(const Json& j, Vec2& v, LoadContext&) { return readFloats(j, {&v.x, 2}); }
void FieldTraits<Vec2>::show(const Vec2& v, Json& out) { out = Json::array({v.x, v.y}); }

// Read through a local array, so that v keeps its old value when a later element is refused.
bool FieldTraits<Vec3>::read(const Json& j, Vec3& v, LoadContext&) {
  float f[3];
  if (!readFloats(j, f)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}
void FieldTraits<Vec3>::show(const Vec3& v, Json& out) { out = Json::array({v.x, v.y, v.z}); }

// Takes three Euler angles in degrees, not four quaternion components; an array of four is
// refused.
bool FieldTraits<Quat>::read(const Json& j, Quat& v, LoadContext&) {
  float f[3];
  if (!readFloats(j, f)) return false;
  v = Quat::Euler(f[0], f[1], f[2]);
  return true;
}
// The angles come back in [0, 360), so they may differ from those read: [0, -90, 0] shows as about
// [0, 270, 0], the same rotation.
void FieldTraits<Quat>::show(const Quat& q, Json& out) {
  Vec3 e = q.eulerAngles();
  out = Json::array({e.x, e.y, e.z});
}

// Alpha may be left out. readFloats checks the length before it writes, so [1, 0, 0] fills three
// entries and keeps the preset alpha of 1, while [1, 0, 0, 0.5] fails the first try untouched and
// passes the second.
bool FieldTraits<Rgba>::read(const Json& j, Rgba& v, LoadContext&) {
  float f[4] = {0, 0, 0, 1};
  if (!(readFloats(j, {f, 3}) || readFloats(j, {f, 4}))) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}
void FieldTraits<Rgba>::show(const Rgba& c, Json& out) { out = Json::array({c.r, c.g, c.b, c.a}); }

namespace fieldjson {

// Accepts a name, matched exactly, or a position in `names`: with three names, 2 is the last and 3
// is refused. `index` is written only on success.
bool readEnum(const Json& j, std::span<const char* const> names, std::size_t& index) {
  if (j.is_string()) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) {
        index = i;
        return true;
      }
    return false;
  }
  if (j.is_number_integer()) {
    auto n = j.get<long long>();
    if (n < 0 || n >= static_cast<long long>(names.size())) return false;
    index = static_cast<std::size_t>(n);
    return true;
  }
  return false;
}

// An index with no name is shown as its number, which readEnum would refuse to read back.
void showEnum(std::span<const char* const> names, std::size_t index, Json& out) {
  out = index < names.size() ? Json(names[index]) : Json(static_cast<int>(index));
}

// The nested braces build an object with one key, the shape that readObjectRef accepts.
void showRef(const std::string* path, Json& out) { out = path ? Json{{"ref", *path}} : Json(nullptr); }

// `size` is set before the first element is read. The walk stops at the first refusal, by which
// time earlier elements have already been handed over.
bool readList(const Json& j, std::size_t& size,
              const std::function<bool(std::size_t, const Json&)>& element) {
  if (!j.is_array()) return false;
  size = j.size();
  for (std::size_t i = 0; i < size; ++i)
    if (!element(i, j[i])) return false;
  return true;
}

void showList(std::size_t size, const std::function<void(std::size_t, Json&)>& element, Json& out) {
  out = Json::array();
  for (std::size_t i = 0; i < size; ++i) {
    // A fresh value for each element, so one that writes nothing shows as null instead of
    // repeating its neighbour.
    Json e;
    element(i, e);
    out.push_back(std::move(e));
  }
}

// Null is a valid way to say "no asset" and succeeds with an empty pointer; a name the context
// cannot supply is an error.
bool readAsset(const Json& j, const char* kind, std::shared_ptr<void>& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  out = ctx.asset(kind, j.get<std::string>());
  if (!out) ctx.error(std::string("unknown ") + kind + " \"" + j.get<std::string>() + "\"");
  return out != nullptr;
}

void showName(const std::string* name, Json& out) { out = name ? Json(*name) : Json(nullptr); }

}  // namespace fieldjson

bool readFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Below half a step past the largest float, a number rounds to it; from there on the cast is
  // undefined.
  constexpr double kPast = 0x1.ffffffp127;
  // Written as a negated "less than" so that NaN, which fails every such comparison, is refused
  // along with infinity. 1e39 is refused; 3.4028235e38 passes.
  if (!(std::fabs(d) < kPast)) return false;
  out = static_cast<float>(d);
  return true;
}

// The length must match exactly, and a wrong one leaves `out` untouched. A bad element part way
// leaves the entries before it written.
bool readFloats(const Json& j, std::span<float> out) {
  if (!j.is_array() || j.size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (!readFloat(j[i], out[i])) return false;
  return true;
}

// False means malformed JSON only. Null, and a path the scene lacks, both return true with `out`
// null, so callers must expect a null object even on success.
bool readObjectRef(const Json& j, GameObject*& out, LoadContext& ctx) {
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) return false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "ref") return false;
  out = ctx.object(j["ref"].get<std::string>());
  if (!out)
    ctx.warning("reference to \"" + j["ref"].get<std::string>() + "\", which the scene does not have");
  return true;
}

std::string className(const std::type_info& type) {
  int status = 0;
  // With no buffer passed in, the demangler allocates one with malloc, hence std::free below,
  // which accepts null as well.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Keeps what follows the last "::", so "bus::Animator" becomes "Animator".
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// ---- operation arguments ----

namespace {
template <class T>
T number(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return static_cast<T>(*i);
  if (auto* f = std::get_if<float>(&a)) {
    // A slider's float sent to an int operation: clamped into range, as casting past it is undefined.
    if constexpr (std::is_integral_v<T>) {
      if (std::isnan(*f)) return T{};
      if (*f <= static_cast<float>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
      // INT_MAX has no exact float: 2147483647 converts to 2147483648, which is already too large
      // to cast. Comparing with >= catches it, and the next float below, 2147483520, fits.
      if (*f >= static_cast<float>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    }
    // A float bound for an int is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<T>(*f);
  }
  if (auto* b = std::get_if<bool>(&a)) return static_cast<T>(*b ? 1 : 0);
  // Strings and object references have no numeric reading and count as zero.
  return T{};
}
}  // namespace

bool OpArgTraits<bool>::from(const OpArg& a) { return number<int>(a) != 0; }
int OpArgTraits<int>::from(const OpArg& a) { return number<int>(a); }
float OpArgTraits<float>::from(const OpArg& a) { return number<float>(a); }
// Numbers are not turned into text; anything but a string gives an empty one.
std::string OpArgTraits<std::string>::from(const OpArg& a) {
  auto* s = std::get_if<std::string>(&a);
  return s ? *s : std::string{};
}
GameObject* OpArgTraits<GameObject*>::from(const OpArg& a) {
  auto* r = std::get_if<Ref<GameObject>>(&a);
  return r ? r->get() : nullptr;
}

// A transform argument is stored as its game object, and the transform is fetched at the time of
// the call. A destroyed object gives null.
Transform* OpArgTraits<Transform*>::from(const OpArg& a) {
  GameObject* o = OpArgTraits<GameObject*>::from(a);
  return o ? &o->transform() : nullptr;
}

bool readOpArg(std::string_view type, const Json& j, OpArg& out, LoadContext& ctx) {
  if (type == "bool" && j.is_boolean())
    out = j.get<bool>();
  else if (type == "int" && j.is_number_integer()) {
    // Past int's range is refused, not wrapped.
    constexpr long long kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as a long long
    // would wrap to -1 and pass the range check.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(kMax)
                               : j.get<long long>() < kMin || j.get<long long>() > kMax)
      return false;
    out = j.get<int>();
  } else if (type == "float" && j.is_number()) {
    float f = 0;
    if (!readFloat(j, f)) return false;
    out = f;
  } else if (type == "string" && j.is_string())
    out = j.get<std::string>();
  else if (type == "object" || type == "transform") {
    GameObject* o = nullptr;
    if (!readObjectRef(j, o, ctx)) return false;
    out = Ref<GameObject>(o);
  } else
    return false;
  return true;
}

// ---- classes ----

namespace {
/// What a secret shows: whether it is set, never what it is.
Json hidden(Json value) {
  // Null and the empty string count as unset and are shown as they are. Any other value is masked,
  // even 0 or false.
  bool unset = value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
  return unset ? value : Json(kHiddenValue);
}
}  // namespace

Json FieldInfo::show(const SceneComponent& c) const {
  Json out;
  if (write) write(c, out);
  return secret ? hidden(std::move(out)) : out;
}

Json FieldInfo::defaultValue() const {
  Json out;
  if (writeDefault) writeDefault(out);
  return secret ? hidden(std::move(out)) : out;
}

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// A Binding keeps the returned pointer, which points into this class's operation list, so that
// list must not be replaced while bindings use it.
const OperationInfo* ClassInfo::operation(std::string_view n) const {
  for (const auto& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

void Registry::insert(ClassInfo info) {
  auto it = byName_.find(info.name);
  if (it != byName_.end()) {
    // Registered again: the newer declaration wins, at the same address.
    auto& existing = *const_cast<ClassInfo*>(it->second);
    byName_.erase(it);  // the key views the old name's characters
    // Erased by the old type before the assignment overwrites it, since the new declaration may
    // carry another type.
    byType_.erase(existing.type);
    existing = std::move(info);
    byName_[existing.name] = &existing;
    byType_[existing.type] = &existing;
    return;
  }
  // Each ClassInfo has its own allocation, so growing the vector moves only the owning pointers
  // and the addresses held in both maps stay valid.
  classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
  const ClassInfo* c = classes_.back().get();
  // The key is taken from the stored copy, not from `info`, which has been moved from; the map
  // views these characters.
  byName_[c->name] = c;
  byType_[c->type] = c;
}

const ClassInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::classes() const {
  std::vector<const ClassInfo*> out;
  for (const auto& c : classes_) out.push_back(c.get());
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

// ---- bindings ----

void Binding::invoke(const OpArg& sent) const {
  GameObject* o = target.get();
  // An event whose target is gone, or was never set, does nothing.
  if (!o || !cls || !op) return;
  for (const auto& c : o->components()) {
    // Classes are compared by address, which works because re-registering a class reuses its
    // ClassInfo.
    if (c->destroyed() || c->classInfo() != cls) continue;
    if (dynamic) {
      OpArg one[] = {sent};
      op->invoke(*c, one);
    } else {
      op->invoke(*c, args);
    }
    // Only the first live match is called, and the component list is not touched again once the
    // operation has run.
    return;
  }
}

void FieldTraits<Binding>::show(const Binding&, Json& out) { out = nullptr; }

bool FieldTraits<EventList>::read(const Json& j, EventList& v, LoadContext& ctx) {
  return FieldTraits<std::vector<Binding>>::read(j, v.calls, ctx);
}
// Shows an empty list whatever the event holds, so its calls cannot be restored from this output.
void FieldTraits<EventList>::show(const EventList&, Json& out) { out = Json::array(); }

bool FieldTraits<Binding>::read(const Json& j, Binding& v, LoadContext& ctx) {
  if (!j.is_object()) return false;
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arg" &&
        it.key() != "args") {
      ctx.error("unknown binding entry \"" + it.key() + "\"");
      return false;
    }
  if (!j.contains("component") || !j["component"].is_string() || !j.contains("operation") ||
      !j["operation"].is_string()) {
    ctx.error("a binding needs \"component\" and \"operation\"");
    return false;
  }
  // Built aside and moved into `v` at the end, so a refused binding leaves `v` as it was.
  Binding b;
  GameObject* target = nullptr;
  // A missing "target" is read as null. The binding is still checked and kept, but invoking it has
  // no effect.
  if (!readObjectRef(j.value("target", Json(nullptr)), target, ctx)) return false;
  b.target = target;
  std::string component = j["component"].get<std::string>();
  b.cls = ctx.registry().find(component);
  if (!b.cls) {
    ctx.error("unknown component \"" + component + "\" in a binding");
    return false;
  }
  std::string operation = j["operation"].get<std::string>();
  b.op = b.cls->operation(operation);
  if (!b.op) {
    ctx.error("unknown operation \"" + component + "." + operation + "\"");
    return false;
  }
  // "arg" and "args" may be combined, with "arg" first: 1 and [2, 3] give 1, 2, 3.
  std::vector<Json> given;
  if (j.contains("arg")) given.push_back(j["arg"]);
  if (j.contains("args")) {
    if (!j["args"].is_array()) return false;
    for (const auto& a : j["args"]) given.push_back(a);
  }
  const auto& types = b.op->argTypes;
  // An operation with one parameter and no argument given takes whatever the event sends, such as
  // a slider's value. With no parameters and none given, the loop below simply has nothing to do.
  if (given.empty() && types.size() == 1) {
    b.dynamic = true;
  } else if (given.size() != types.size()) {
    ctx.error("operation \"" + component + "." + operation + "\" takes " + std::to_string(types.size()) +
              " argument(s), the binding gives " + std::to_string(given.size()));
    return false;
  } else {
    for (std::size_t i = 0; i < types.size(); ++i) {
      OpArg a;
      if (!readOpArg(types[i], given[i], a, ctx)) {
        ctx.error("argument " + std::to_string(i + 1) + " of \"" + component + "." + operation +
                  "\" is not a " + types[i]);
        return false;
      }
      b.args.push_back(std::move(a));
    }
  }
  v = std::move(b);
  return true;
}

}  // namespace bus
