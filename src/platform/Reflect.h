#pragma once
// What scene files can configure: each component class declares its fields and operations once, in
// a static describe(ClassBuilder<T>&) beside the class, and a subsystem's registration function adds
// the class to the Registry. Scene loading, instantiate and `busgame components` all read it.

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

using Json = nlohmann::json;

/// Resolves what a scene file names while it loads, and collects its errors.
class Registry;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual const Registry& registry() const = 0;
  /// The object at `path` ("Root/Child"), a root or template by name first; null when missing.
  virtual GameObject* object(std::string_view path) = 0;
  /// A named asset of the scene file (materials, clips, textures); null when missing.
  virtual std::shared_ptr<void> asset(std::string_view kind, std::string_view name) = 0;
  /// Refuses the scene file.
  virtual void error(std::string message) = 0;
  /// Loads on, but says what looks wrong.
  virtual void warning(std::string message) = 0;
};

/// Points references inside a copied hierarchy at the copies; others stay as they are.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual const void* map(const void* original) const = 0;
  template <class T>
  T* operator()(T* p) const {
    return const_cast<T*>(static_cast<const T*>(map(p)));
  }
};

// ---- field types ----
// FieldTraits<T> says how a field type is named, read from a scene file, shown and copied.

template <class T, class = void>
struct FieldTraits;

template <class T>
struct PlainFieldTraits {
  static void copy(T& dst, const T& src, const RefRemap&) { dst = src; }
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
  static std::string name() { return "bool"; }
  static bool read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
  }
  static Json show(bool v) { return v; }
};

template <>
struct FieldTraits<int> : PlainFieldTraits<int> {
  static std::string name() { return "int"; }
  static bool read(const Json& j, int& v, LoadContext&) {
    if (!j.is_number_integer()) return false;
    auto n = j.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int>(n);
    return true;
  }
  static Json show(int v) { return v; }
};

template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
  static std::string name() { return "float"; }
  static bool read(const Json& j, float& v, LoadContext&) {
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
  }
  static Json show(float v) { return v; }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
  static std::string name() { return "string"; }
  static bool read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static Json show(const std::string& v) { return v; }
};

/// Reads a JSON array of exactly N numbers.
bool readFloats(const Json& j, std::span<float> out);

template <>
struct FieldTraits<Vec2> : PlainFieldTraits<Vec2> {
  static std::string name() { return "Vec2"; }
  static bool read(const Json& j, Vec2& v, LoadContext&) { return readFloats(j, {&v.x, 2}); }
  static Json show(Vec2 v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> : PlainFieldTraits<Vec3> {
  static std::string name() { return "Vec3"; }
  static bool read(const Json& j, Vec3& v, LoadContext&) {
    float f[3];
    if (!readFloats(j, f)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static Json show(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};

/// Written as Euler angles in degrees, [x, y, z].
template <>
struct FieldTraits<Quat> : PlainFieldTraits<Quat> {
  static std::string name() { return "rotation"; }
  static bool read(const Json& j, Quat& v, LoadContext&) {
    float f[3];
    if (!readFloats(j, f)) return false;
    v = Quat::Euler(f[0], f[1], f[2]);
    return true;
  }
  static Json show(Quat q) {
    Vec3 e = q.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};

/// Written [r, g, b] or [r, g, b, a], channels 0 … 1.
template <>
struct FieldTraits<Rgba> : PlainFieldTraits<Rgba> {
  static std::string name() { return "Rgba"; }
  static bool read(const Json& j, Rgba& v, LoadContext&) {
    float f[4] = {0, 0, 0, 1};
    if (!(readFloats(j, {f, 3}) || readFloats(j, {f, 4}))) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
  static Json show(Rgba c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

/// Enumerations name their values in order: template<> struct EnumNames<E> { static constexpr
/// std::array names{"A", "B"}; }. Scene files write a value by name or by number.
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
  static std::string name() { return EnumNames<E>::type; }
  static bool read(const Json& j, E& v, LoadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          v = static_cast<E>(i);
          return true;
        }
      return false;
    }
    if (j.is_number_integer()) {
      auto n = j.get<long long>();
      if (n < 0 || n >= static_cast<long long>(names.size())) return false;
      v = static_cast<E>(n);
      return true;
    }
    return false;
  }
  static Json show(E v) {
    auto i = static_cast<std::size_t>(v);
    const auto& names = EnumNames<E>::names;
    return i < names.size() ? Json(names[i]) : Json(static_cast<int>(i));
  }
};

template <>
struct EnumNames<Key> {
  static constexpr const char* type = "Key";
  static constexpr const auto& names = kKeyNames;
};

/// Reads {"ref": "Path/To/Object"}, or null for none. A path that names nothing loads as empty.
bool readObjectRef(const Json& j, GameObject*& out, LoadContext& ctx);

/// A class's own name, without its namespace ("WheelCollider").
std::string className(const std::type_info& type);

template <class T>
struct RefTypeName {
  static std::string get() {
    if constexpr (std::is_same_v<T, GameObject>)
      return "object";
    else if constexpr (std::is_same_v<T, Transform>)
      return "transform";
    else
      return className(typeid(T));
  }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static std::string name() { return "ref<" + RefTypeName<T>::get() + ">"; }
  static bool read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    GameObject* o = nullptr;
    if (!readObjectRef(j, o, ctx)) return false;
    if (!o) {
      v = nullptr;
      return true;
    }
    if constexpr (std::is_same_v<T, GameObject>)
      v = o;
    else if constexpr (std::is_same_v<T, Transform>)
      v = &o->transform();
    else {
      T* c = o->getComponent<T>();
      if (!c) ctx.warning("object \"" + o->name() + "\" has no " + RefTypeName<T>::get());
      v = c;
    }
    return true;
  }
  /// {"ref": "Path/To/Object"} of what it points at, or null.
  static Json show(const Ref<T>& v) {
    const T* p = v.get();
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, Transform>)
      return Json{{"ref", p->path()}};
    else
      return Json{{"ref", p->transform().path()}};
  }
  static void copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) { dst = remap(src.get()); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string name() { return "list<" + FieldTraits<T>::name() + ">"; }
  static bool read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return false;
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!FieldTraits<T>::read(j[i], out[i], ctx)) return false;
    v = std::move(out);
    return true;
  }
  static Json show(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::show(e));
    return a;
  }
  static void copy(std::vector<T>& dst, const std::vector<T>& src, const RefRemap& remap) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) FieldTraits<T>::copy(dst[i], src[i], remap);
  }
};

/// Named assets (materials, clips, textures) shared by everything that names them.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
  static std::string name() { return T::kAssetKind; }
  static bool read(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    if (!j.is_string()) return false;
    auto a = ctx.asset(T::kAssetKind, j.get<std::string>());
    if (!a) ctx.error(std::string("unknown ") + T::kAssetKind + " \"" + j.get<std::string>() + "\"");
    v = std::static_pointer_cast<T>(a);
    return a != nullptr;
  }
  static Json show(const std::shared_ptr<T>& v) { return v ? Json(v->name) : Json(nullptr); }
  static void copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const RefRemap&) { dst = src; }
};

// ---- operation arguments ----

/// A value handed to an operation: bound in the scene file, or sent by a widget.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

template <class A>
struct OpArgTraits;
template <>
struct OpArgTraits<bool> {
  static constexpr const char* name = "bool";
  static bool from(const OpArg& a);
};
template <>
struct OpArgTraits<int> {
  static constexpr const char* name = "int";
  static int from(const OpArg& a);
};
template <>
struct OpArgTraits<float> {
  static constexpr const char* name = "float";
  static float from(const OpArg& a);
};
template <>
struct OpArgTraits<std::string> {
  static constexpr const char* name = "string";
  static std::string from(const OpArg& a);
};
template <>
struct OpArgTraits<GameObject*> {
  static constexpr const char* name = "object";
  static GameObject* from(const OpArg& a);
};
/// Bound as an object path, like "object"; the operation gets that object's transform.
template <>
struct OpArgTraits<Transform*> {
  static constexpr const char* name = "transform";
  static Transform* from(const OpArg& a);
};

/// Reads a bound argument of the named type from a scene file.
bool readOpArg(std::string_view type, const Json& j, OpArg& out, LoadContext& ctx);

// ---- classes ----

struct FieldInfo {
  std::string name;
  std::string type;
  Json defaultValue;
  std::function<bool(SceneComponent&, const Json&, LoadContext&)> read;
  std::function<void(SceneComponent&, const SceneComponent&, const RefRemap&)> copy;
  /// The field's current value, written as a scene file would.
  std::function<Json(const SceneComponent&)> show;
};

struct OperationInfo {
  std::string name;
  std::vector<std::string> argTypes;
  /// Calls the operation; false when the arguments do not fit.
  std::function<bool(SceneComponent&, std::span<const OpArg>)> invoke;
};

class ClassInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<SceneComponent>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  /// A configured field; `member` may belong to a base class of T.
  template <class F, class B>
  requires std::is_base_of_v<B, T> ClassBuilder& field(std::string name, F B::*member) {
    using FT = FieldTraits<F>;
    info_.fields.push_back(
        FieldInfo{std::move(name), FT::name(), FT::show(defaults_.*member),
                  [member](SceneComponent& c, const Json& j, LoadContext& ctx) {
                    return FT::read(j, static_cast<T&>(c).*member, ctx);
                  },
                  [member](SceneComponent& dst, const SceneComponent& src, const RefRemap& remap) {
                    FT::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
                  },
                  [member](const SceneComponent& c) { return FT::show(static_cast<const T&>(c).*member); }});
    return *this;
  }

  /// A public operation; `fn` may belong to a base class of T.
  template <class R, class B, class... A>
  requires std::is_base_of_v<B, T> ClassBuilder& op(std::string name, R (B::*fn)(A...)) {
    info_.operations.push_back(OperationInfo{std::move(name),
                                             {OpArgTraits<std::decay_t<A>>::name...},
                                             [fn](SceneComponent& c, std::span<const OpArg> args) {
                                               if (args.size() != sizeof...(A)) return false;
                                               callWith(static_cast<T&>(c), fn, args,
                                                        std::index_sequence_for<A...>{});
                                               return true;
                                             }});
    return *this;
  }

 private:
  template <class R, class B, class... A, std::size_t... I>
  static void callWith(T& self, R (B::*fn)(A...), [[maybe_unused]] std::span<const OpArg> args,
                       std::index_sequence<I...>) {
    (self.*fn)(OpArgTraits<std::decay_t<A>>::from(args[I])...);
  }

  ClassInfo& info_;
  T defaults_{};
};

class Registry {
 public:
  /// Adds class T under `name`, with what T::describe declares.
  template <class T>
  void add(std::string name) {
    ClassInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.hooks = hookMaskOf<T>();
    info.create = [] { return std::unique_ptr<SceneComponent>(std::make_unique<T>()); };
    ClassBuilder<T> builder(info);
    T::describe(builder);
    insert(std::move(info));
  }

  const ClassInfo* find(std::string_view name) const;
  const ClassInfo* find(std::type_index type) const;
  /// Every class, sorted by name.
  std::vector<const ClassInfo*> classes() const;

 private:
  void insert(ClassInfo info);
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  std::unordered_map<std::string_view, const ClassInfo*> byName_;
  std::unordered_map<std::type_index, const ClassInfo*> byType_;
};

// ---- bindings: buttons and events calling operations ----

/// One call that a button or event makes: an operation of a component on a target object, with its
/// bound arguments. Written in scene files as
///   {"target": {"ref": "Canvas/Menu"}, "component": "MainUtility", "operation": "SetTrue", "arg": …}
struct Binding {
  Ref<GameObject> target;
  const ClassInfo* cls = nullptr;
  const OperationInfo* op = nullptr;
  std::vector<OpArg> args;
  /// Without bound arguments, a one-argument operation takes the value the widget sends.
  bool dynamic = false;

  void invoke(const OpArg& sent = {}) const;
};

template <>
struct FieldTraits<Binding> {
  static std::string name() { return "binding"; }
  static bool read(const Json& j, Binding& v, LoadContext& ctx);
  static Json show(const Binding&) { return nullptr; }
  static void copy(Binding& dst, const Binding& src, const RefRemap& remap) {
    dst = src;
    dst.target = remap(src.target.get());
  }
};

/// The calls of one event, in order.
struct EventList {
  std::vector<Binding> calls;
  void invoke(const OpArg& sent = {}) const {
    // Copy first: a call may change the list it came from.
    auto copy = calls;
    for (const auto& b : copy) b.invoke(sent);
  }
};

template <>
struct FieldTraits<EventList> {
  static std::string name() { return "event"; }
  static bool read(const Json& j, EventList& v, LoadContext& ctx) {
    return FieldTraits<std::vector<Binding>>::read(j, v.calls, ctx);
  }
  static Json show(const EventList&) { return Json::array(); }
  static void copy(EventList& dst, const EventList& src, const RefRemap& remap) {
    FieldTraits<std::vector<Binding>>::copy(dst.calls, src.calls, remap);
  }
};

}  // namespace bus
