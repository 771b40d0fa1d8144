#pragma once
// What scene files can configure: each component class declares its fields and operations once, in
// a static describe(ClassBuilder<T>&) beside the class, and a subsystem's registration function adds
// the class to the Registry. Scene loading, instantiate and `busgame components` all read it.
// Json is only declared here: code that parses or shows values includes platform/ReflectJson.h.

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/Events.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneComponent.h"
#include "platform/Transform.h"

namespace bus {

using Json = nlohmann::json;

/// How a set secret field reads wherever values are shown.
inline constexpr const char* kHiddenValue = "(hidden)";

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
// FieldTraits<T> says how a field type is named, read from a scene file, shown and copied. The JSON
// itself stays behind Json's forward declaration: read and show take it by reference, and their
// bodies live in .cpp files, so a component's describe() compiles without the JSON library.

template <class T, class = void>
struct FieldTraits;

template <class T>
struct PlainFieldTraits {
  static void copy(T& dst, const T& src, const RefRemap&) { dst = src; }
};

/// A field type whose reading and showing Reflect.cpp implements.
#define BUS_PLAIN_FIELD(T, typeName)                         \
  template <>                                                \
  struct FieldTraits<T> : PlainFieldTraits<T> {              \
    static std::string name() { return typeName; }           \
    static bool read(const Json& j, T& v, LoadContext& ctx); \
    static void show(const T& v, Json& out);                 \
  }

BUS_PLAIN_FIELD(bool, "bool");
BUS_PLAIN_FIELD(int, "int");
BUS_PLAIN_FIELD(float, "float");
BUS_PLAIN_FIELD(std::string, "string");
BUS_PLAIN_FIELD(Vec2, "Vec2");
BUS_PLAIN_FIELD(Vec3, "Vec3");
/// Written as Euler angles in degrees, [x, y, z].
BUS_PLAIN_FIELD(Quat, "rotation");
/// Written [r, g, b] or [r, g, b, a], channels 0 … 1.
BUS_PLAIN_FIELD(Rgba, "Rgba");
#undef BUS_PLAIN_FIELD

/// Reads a JSON number that a float can hold; false for anything else, or a number past its range.
bool readFloat(const Json& j, float& out);
/// Reads a JSON array of exactly N numbers, each one a float can hold.
bool readFloats(const Json& j, std::span<float> out);

/// The pieces the generic field types below are made of, so that they need no JSON themselves.
namespace fieldjson {
/// A value by name or by number; false when it is neither.
bool readEnum(const Json& j, std::span<const char* const> names, std::size_t& index);
void showEnum(std::span<const char* const> names, std::size_t index, Json& out);
/// {"ref": "Path/To/Object"} of the object at `path`, or null without one.
void showRef(const std::string* path, Json& out);
/// Reads an array element by element; false when `j` is not an array or an element does not fit.
bool readList(const Json& j, std::size_t& size, const std::function<bool(std::size_t, const Json&)>& element);
void showList(std::size_t size, const std::function<void(std::size_t, Json&)>& element, Json& out);
/// A named asset, or null for none; an unknown name is an error of the scene file.
bool readAsset(const Json& j, const char* kind, std::shared_ptr<void>& out, LoadContext& ctx);
void showName(const std::string* name, Json& out);
}  // namespace fieldjson

/// Enumerations name their values in order: template<> struct EnumNames<E> { static constexpr
/// std::array names{"A", "B"}; }. Scene files write a value by name or by number.
template <class E>
struct EnumNames;

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
  static std::string name() { return EnumNames<E>::type; }
  static bool read(const Json& j, E& v, LoadContext&) {
    std::size_t i = 0;
    if (!fieldjson::readEnum(j, EnumNames<E>::names, i)) return false;
    v = static_cast<E>(i);
    return true;
  }
  static void show(E v, Json& out) {
    fieldjson::showEnum(EnumNames<E>::names, static_cast<std::size_t>(v), out);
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
  static void show(const Ref<T>& v, Json& out) {
    const T* p = v.get();
    std::string path;
    if (p) {
      if constexpr (std::is_same_v<T, Transform>)
        path = p->path();
      else
        path = p->transform().path();
    }
    fieldjson::showRef(p ? &path : nullptr, out);
  }
  static void copy(Ref<T>& dst, const Ref<T>& src, const RefRemap& remap) { dst = remap(src.get()); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static std::string name() { return "list<" + FieldTraits<T>::name() + ">"; }
  static bool read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    std::vector<T> out;
    std::size_t size = 0;
    bool ok = fieldjson::readList(j, size, [&](std::size_t i, const Json& e) {
      if (i == 0) out.resize(size);
      return FieldTraits<T>::read(e, out[i], ctx);
    });
    if (ok) v = std::move(out);
    return ok;
  }
  static void show(const std::vector<T>& v, Json& out) {
    fieldjson::showList(
        v.size(), [&](std::size_t i, Json& e) { FieldTraits<T>::show(v[i], e); }, out);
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
    std::shared_ptr<void> a;
    if (!fieldjson::readAsset(j, T::kAssetKind, a, ctx)) return false;
    v = std::static_pointer_cast<T>(a);
    return true;
  }
  static void show(const std::shared_ptr<T>& v, Json& out) {
    fieldjson::showName(v ? &v->name : nullptr, out);
  }
  static void copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const RefRemap&) { dst = src; }
};

// ---- operation arguments ----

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
  std::function<bool(SceneComponent&, const Json&, LoadContext&)> read;
  std::function<void(SceneComponent&, const SceneComponent&, const RefRemap&)> copy;
  /// Writes the field's current value as a scene file would.
  std::function<void(const SceneComponent&, Json&)> write;
  /// Writes the value the field has in a new component.
  std::function<void(Json&)> writeDefault;
  /// An ad unit id or a key: read from scene files like any field, but shown only as whether it is
  /// set, wherever the engine shows values (watches, the class list, errors).
  bool secret = false;

  /// The field's current value, written as a scene file would; "(hidden)" for a set secret.
  Json show(const SceneComponent& c) const;
  Json defaultValue() const;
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
    info_.fields.push_back(FieldInfo{
        std::move(name), FT::name(),
        [member](SceneComponent& c, const Json& j, LoadContext& ctx) {
          return FT::read(j, static_cast<T&>(c).*member, ctx);
        },
        [member](SceneComponent& dst, const SceneComponent& src, const RefRemap& remap) {
          FT::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, remap);
        },
        [member](const SceneComponent& c, Json& out) { FT::show(static_cast<const T&>(c).*member, out); },
        [value = defaults_.*member](Json& out) { FT::show(value, out); }});
    return *this;
  }

  /// Marks the field declared last as a secret.
  ClassBuilder& secret() {
    if (!info_.fields.empty()) info_.fields.back().secret = true;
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

template <>
struct FieldTraits<Binding> {
  static std::string name() { return "binding"; }
  static bool read(const Json& j, Binding& v, LoadContext& ctx);
  static void show(const Binding&, Json& out);
  static void copy(Binding& dst, const Binding& src, const RefRemap& remap) {
    dst = src;
    dst.target = remap(src.target.get());
  }
};

template <>
struct FieldTraits<EventList> {
  static std::string name() { return "event"; }
  static bool read(const Json& j, EventList& v, LoadContext& ctx);
  static void show(const EventList&, Json& out);
  static void copy(EventList& dst, const EventList& src, const RefRemap& remap) {
    FieldTraits<std::vector<Binding>>::copy(dst.calls, src.calls, remap);
  }
};

}  // namespace bus
