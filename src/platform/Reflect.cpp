#include "platform/Reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace bus {

bool readFloats(const Json& j, std::span<float> out) {
  if (!j.is_array() || j.size() != out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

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
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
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
      if (*f >= static_cast<float>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    }
    return static_cast<T>(*f);
  }
  if (auto* b = std::get_if<bool>(&a)) return static_cast<T>(*b ? 1 : 0);
  return T{};
}
}  // namespace

bool OpArgTraits<bool>::from(const OpArg& a) { return number<int>(a) != 0; }
int OpArgTraits<int>::from(const OpArg& a) { return number<int>(a); }
float OpArgTraits<float>::from(const OpArg& a) { return number<float>(a); }
std::string OpArgTraits<std::string>::from(const OpArg& a) {
  auto* s = std::get_if<std::string>(&a);
  return s ? *s : std::string{};
}
GameObject* OpArgTraits<GameObject*>::from(const OpArg& a) {
  auto* r = std::get_if<Ref<GameObject>>(&a);
  return r ? r->get() : nullptr;
}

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
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > static_cast<unsigned long long>(kMax)
                               : j.get<long long>() < kMin || j.get<long long>() > kMax)
      return false;
    out = j.get<int>();
  } else if (type == "float" && j.is_number())
    out = j.get<float>();
  else if (type == "string" && j.is_string())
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

const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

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
    byType_.erase(existing.type);
    existing = std::move(info);
    byName_[existing.name] = &existing;
    byType_[existing.type] = &existing;
    return;
  }
  classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
  const ClassInfo* c = classes_.back().get();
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
  if (!o || !cls || !op) return;
  for (const auto& c : o->components()) {
    if (c->destroyed() || c->classInfo() != cls) continue;
    if (dynamic) {
      OpArg one[] = {sent};
      op->invoke(*c, one);
    } else {
      op->invoke(*c, args);
    }
    return;
  }
}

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
  Binding b;
  GameObject* target = nullptr;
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
  std::vector<Json> given;
  if (j.contains("arg")) given.push_back(j["arg"]);
  if (j.contains("args")) {
    if (!j["args"].is_array()) return false;
    for (const auto& a : j["args"]) given.push_back(a);
  }
  const auto& types = b.op->argTypes;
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
