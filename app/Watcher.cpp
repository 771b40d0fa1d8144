/*
 * Parses each watch once, in add, and evaluates the parsed watches against the scene on request.
 * For this, current walks the object tree along each watch's path and collect reads the values off
 * the objects found, each under a label. The labels are the keys for everything after that: they
 * drop values that two watches share, and frame compares each label's text with the one remembered
 * in shown_ to print what is new, changed or gone. A snapshot takes the same walk but leaves
 * shown_ alone.
 */
#include "app/Watcher.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <unordered_map>

#include "engine/Trace.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

namespace bus::app {

namespace {

/// What a class shows besides its registered fields: state the engine keeps, not the scene file.
struct Extra {
  // Compared for equality with the type of the component's class, which is what makes the static
  // casts in the show functions valid. A new entry must cast to the type it names here.
  std::type_index type;
  const char* name;
  std::function<Json(const SceneComponent&)> show;
};

const std::vector<Extra>& extras() {
  static const std::vector<Extra> list = {
      {typeid(AudioSource), "playing",
       [](const SceneComponent& c) { return Json(static_cast<const AudioSource&>(c).isPlaying()); }},
      {typeid(WheelCollider), "rpm",
       [](const SceneComponent& c) { return Json(static_cast<const WheelCollider&>(c).rpm); }},
      {typeid(WheelCollider), "isGrounded",
       [](const SceneComponent& c) { return Json(static_cast<const WheelCollider&>(c).isGrounded); }},
      {typeid(WheelCollider), "groundHit",
       [](const SceneComponent& c) {
         const auto& w = static_cast<const WheelCollider&>(c);
         // Off the ground the value is null, so that the last contact is not shown as if it still
         // held.
         if (!w.isGrounded) return Json();
         const Collider* on = w.groundHit.collider.get();
         return Json{{"collider", on ? Json(on->transform().path()) : Json()},
                     {"tag", on ? Json(on->gameObject().tag()) : Json()},
                     {"point", showValue(w.groundHit.point)},
                     {"normal", showValue(w.groundHit.normal)},
                     {"forwardSlip", w.groundHit.forwardSlip},
                     {"sidewaysSlip", w.groundHit.sidewaysSlip}};
       }},
      {typeid(RigidBody), "centerOfMass",
       [](const SceneComponent& c) { return showValue(static_cast<const RigidBody&>(c).centerOfMass()); }},
  };
  return list;
}

const Extra* extraOf(const ClassInfo& cls, std::string_view name) {
  for (const Extra& e : extras())
    if (e.type == cls.type && name == e.name) return &e;
  return nullptr;
}

/// `*` any run of characters, `?` one.
bool globMatch(std::string_view pattern, std::string_view name) {
  // On a mismatch the search goes back to the latest star only and lets it swallow one character
  // more; resume is where the name goes on after that star. With W*L and WLxL the L first matches
  // at 1, the x fails, and the star grows until the L at 3 ends both.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars may match nothing and have been skipped, so anything left in the pattern needs
  // a character the name no longer has.
  return p == pattern.size();
}

using Matches = std::vector<std::pair<const GameObject*, std::string>>;

/// Each object's label: its path, with "#2", "#3" … after a name that an earlier sibling also has.
template <class Fn>
void forEachLabelled(const std::vector<const GameObject*>& siblings, const std::string& prefix, Fn&& fn) {
  std::unordered_map<std::string_view, int> uses;
  for (const GameObject* o : siblings) {
    // Destroyed objects are passed over before counting: of three siblings named Door with the
    // second destroyed, the labels are Door and Door#2. A label can thus move to another object
    // when an earlier namesake goes.
    if (o->destroyed()) continue;
    int n = ++uses[o->name()];
    fn(*o, prefix + o->name() + (n > 1 ? "#" + std::to_string(n) : ""));
  }
}

/// Objects below and including `o` that match `path` from level `i` on, in tree order.
void matchObjects(const GameObject& o, const std::string& label, const std::vector<std::string>& path,
                  std::size_t i, Matches& out) {
  // The level says which part of the path the children are tried against: the same one below a **
  // part, the next one below an ordinary part.
  auto children = [&](std::size_t level) {
    std::vector<const GameObject*> list;
    for (const Transform* child : o.transform().children()) list.push_back(&child->gameObject());
    forEachLabelled(list, label + "/", [&](const GameObject& child, const std::string& childLabel) {
      matchObjects(child, childLabel, path, level, out);
    });
  };
  if (path[i] == "**") {
    if (i + 1 == path.size())
      out.emplace_back(&o, label);
    else
      matchObjects(o, label, path, i + 1, out);  // no level at all
    children(i);
    return;
  }
  if (!globMatch(path[i], o.name())) return;
  if (i + 1 == path.size())
    out.emplace_back(&o, label);
  else
    children(i + 1);
}


// Colours are looked up first, then floats, then textures, so the first kind that has the name
// wins. An unknown name gives null, not an error, because add sees only the text and no material.
Json materialProperty(const Material& m, const std::string& name) {
  if (auto it = m.colors.find(name); it != m.colors.end()) return showValue(it->second);
  if (auto it = m.floats.find(name); it != m.floats.end()) return it->second;
  auto texture = m.textures.find(name);
  auto offset = m.textureOffsets.find(name);
  // Either one is enough: a texture without a stored offset gets a default one, and an offset
  // without a texture shows the texture as null.
  if (texture == m.textures.end() && offset == m.textureOffsets.end()) return nullptr;
  Json out = Json::object();
  out["texture"] =
      texture != m.textures.end() && texture->second ? Json(texture->second->name) : Json(nullptr);
  out["offset"] = showValue(offset != m.textureOffsets.end() ? offset->second : Vec2{});
  return out;
}

}  // namespace

// The watch is stored only after its whole text has been parsed, so a failed add leaves the
// watcher as it was.
bool Watcher::add(std::string_view text, const Registry& registry, std::string& error) {
  Watch watch;
  watch.text = std::string(text);
  auto fail = [&](const std::string& why) {
    error = "--watch " + watch.text + ": " + why;
    return false;
  };
  // The last colon splits the text, so an object name may hold a colon when a property follows:
  // A:B:active watches the object A:B.
  std::size_t colon = text.rfind(':');
  std::string_view path = text.substr(0, colon);
  std::string_view property = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
  // Cuts the path at each slash. A leading, doubled or trailing slash gives an empty part and is
  // refused, and so is an empty path; matchObjects relies on there being at least one part.
  for (std::size_t start = 0;;) {
    std::size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    if (part.empty()) return fail("the object path has an empty part");
    watch.path.emplace_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }

  if (colon == std::string_view::npos) {
    watch.what = What::Object;
  } else if (property == "active" || property == "position" || property == "rotation") {
    watch.what = property == "active"     ? What::Active
                 : property == "position" ? What::Position
                                          : What::Rotation;
  } else if (property.starts_with("material.") || property.starts_with("material[")) {
    watch.what = What::Material;
    // Drops the 8 letters of "material". The prefix test above guarantees that a dot or a bracket
    // follows, so rest is not empty here.
    std::string_view rest = property.substr(8);
    if (rest.front() == '[') {
      std::size_t close = rest.find(']');
      std::string_view digits = rest.substr(1, close == rest.npos ? rest.npos : close - 1);
      // With one to three digits and nothing else, stoi can neither throw nor overflow. Slots
      // count from 0, so material[1] is the second material.
      if (close == rest.npos || digits.empty() || digits.size() > 3 ||
          digits.find_first_not_of("0123456789") != digits.npos)
        return fail("write material[N].property");
      watch.slot = std::stoi(std::string(digits));
      rest = rest.substr(close + 1);
    }
    if (rest.size() < 2 || rest.front() != '.') return fail("write material.property");
    watch.name = std::string(rest.substr(1));
  } else {
    std::size_t dot = property.find('.');
    std::string_view cls = property.substr(0, dot);
    std::string_view field = dot == property.npos ? std::string_view("*") : property.substr(dot + 1);
    watch.cls = registry.find(cls);
    if (!watch.cls)
      return fail("no component class \"" + std::string(cls) +
                  "\" (and not active, position, rotation or material.property)");
    if (field == "*") {
      watch.what = What::AllFields;
    } else {
      watch.what = What::Field;
      watch.name = std::string(field);
      // Checked here so that a misspelt field is reported at once instead of never printing.
      // Neither enabled nor the extras need to be registered fields, so they are accepted
      // separately.
      if (field != "enabled" && !watch.cls->field(field) && !extraOf(*watch.cls, field))
        return fail(watch.cls->name + " has no field \"" + watch.name + "\"");
    }
  }
  watches_.push_back(std::move(watch));
  return true;
}

void Watcher::collect(const Watch& watch, const GameObject& o, const std::string& path, Values& out) const {
  const Transform& t = o.transform();
  // Three answers: false when the object itself is switched off, "parent inactive" when only
  // something above it is, and true otherwise.
  auto active = [&] {
    if (!o.activeSelf()) return Json(false);
    return o.activeInHierarchy() ? Json(true) : Json("parent inactive");
  };
  switch (watch.what) {
    case What::Object:
    case What::Active:
    case What::Position:
    case What::Rotation:
      // A watch on the whole object puts out three separate values, so a bus that only moves
      // prints its position and not its active state again.
      if (watch.what == What::Object || watch.what == What::Active)
        out.emplace_back(path + ":active", active());
      if (watch.what == What::Object || watch.what == What::Position)
        out.emplace_back(path + ":position", showValue(t.position()));
      if (watch.what == What::Object || watch.what == What::Rotation)
        out.emplace_back(path + ":rotation", showValue(t.rotation()));
      return;
    case What::Material: {
      auto* renderer = o.getComponent<MeshRenderer>();
      // Without a renderer or that slot nothing is put out, and the watch goes on counting as
      // unmatched.
      if (!renderer || static_cast<std::size_t>(watch.slot) >= renderer->sharedMaterials.size()) return;
      const auto& m = renderer->sharedMaterials[static_cast<std::size_t>(watch.slot)];
      if (!m) return;
      // Slot 0 is left out of the label, so material.x and material[0].x share one label and are
      // printed once.
      std::string slot = watch.slot ? "[" + std::to_string(watch.slot) + "]" : "";
      out.emplace_back(path + ":material" + slot + "." + watch.name, materialProperty(*m, watch.name));
      return;
    }
    case What::Field:
    case What::AllFields: {
      int nth = 0;
      for (const auto& c : o.components()) {
        if (!c || c->destroyed() || c->classInfo() != watch.cls) continue;
        // Only live components of exactly this class are counted, so the second AudioSource of an
        // object is labelled AudioSource#2, whatever other components stand between the two.
        std::string label = path + ":" + watch.cls->name + (nth ? "#" + std::to_string(nth + 1) : "") + ".";
        ++nth;
        auto one = [&](std::string_view name) {
          if (name == "enabled")
            out.emplace_back(label + "enabled", c->enabled());
          else if (const FieldInfo* f = watch.cls->field(name); f && f->write)
            out.emplace_back(label + f->name, f->show(*c));
          else if (const Extra* e = extraOf(*watch.cls, name))
            out.emplace_back(label + e->name, e->show(*c));
        };
        if (watch.what == What::Field) {
          one(watch.name);
          continue;
        }
        one("enabled");
        // Events and bindings are left out only when all fields are asked for; this filter does
        // not apply to a field watched by name.
        for (const FieldInfo& f : watch.cls->fields)
          if (f.type != "event" && f.type != "binding" && f.type != "list<binding>") one(f.name);
        for (const Extra& e : extras())
          if (e.type == watch.cls->type) one(e.name);
      }
      return;
    }
  }
}

Watcher::Values Watcher::current(const Scene& scene, std::set<std::string>& seen) {
  Values values;
  std::vector<const GameObject*> roots;
  for (const GameObject* root : scene.roots()) roots.push_back(root);
  for (Watch& watch : watches_) {
    Matches objects;
    forEachLabelled(roots, "", [&](const GameObject& root, const std::string& label) {
      matchObjects(root, label, watch.path, 0, objects);
    });
    for (const auto& [o, path] : objects) {
      Values one;
      collect(watch, *o, path, one);
      // A value counts as a match, not an object: when the path finds an object that lacks the
      // component, the watch stays in the unmatched list.
      if (!one.empty()) watch.matched = true;
      // A label already in seen is dropped, so the first watch to produce it decides where it
      // stands in the output.
      for (auto& [label, value] : one)
        if (seen.insert(label).second) values.emplace_back(std::move(label), std::move(value));
    }
  }
  return values;
}

std::vector<std::string> Watcher::snapshot(const Scene& scene) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (const auto& [label, value] : current(scene, seen)) out.push_back(label + " = " + format(value));
  return out;
}

void Watcher::frame(const Scene& scene, int frameCount, std::ostream& out) {
  std::set<std::string> seen;
  Values values = current(scene, seen);
  for (const auto& [label, value] : values) {
    // The formatted text is compared, not the value: 0.1231 and 0.1232 both read 0.123, so going
    // from one to the other prints nothing.
    std::string text = format(value);
    // An existing entry is left untouched here, so the old text is still there to compare with;
    // only a new label is stored straight away.
    auto [it, fresh] = shown_.try_emplace(label, text);
    if (!fresh && it->second == text) continue;
    it->second = text;
    out << "[" << frameCount << "] watch: " << label << " = " << text << "\n";
  }
  // Labels this frame did not produce are reported once and forgotten. If one comes back later it
  // counts as new and is printed even with its old value.
  for (auto it = shown_.begin(); it != shown_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    out << "[" << frameCount << "] watch: " << it->first << " gone\n";
    it = shown_.erase(it);
  }
}

std::vector<std::string> Watcher::unmatched() const {
  std::vector<std::string> out;
  for (const Watch& s : watches_)
    if (!s.matched) out.push_back(s.text);
  return out;
}

// Calls itself for the elements of arrays and objects, so that floats inside a vector or a ground
// hit are rounded like single ones. Strings and keys keep their JSON quotes, which tells the text
// "true" from the value true.
std::string Watcher::format(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_float:
      return engine::formatNumber(v.get<double>());
    case Json::value_t::array: {
      std::string s = "[";
      for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + format(v[i]);
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "{";
      bool first = true;
      for (const auto& [k, e] : v.items()) {
        s += (first ? "" : ", ") + Json(k).dump() + ": " + format(e);
        first = false;
      }
      return s + "}";
    }
    default:
      return v.dump();
  }
}

}  // namespace bus::app
