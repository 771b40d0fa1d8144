/*
 * Turns a scene's JSON into live objects. Text is read and parsed under size and nesting limits,
 * prefab uses are expanded, and a Builder walks the result: assets first, then render settings,
 * templates and objects, and last the fields of their components. check() runs that walk into a
 * scratch scene to collect the errors and can hand back the expanded document. buildExpanded()
 * repeats the walk on such a document into the real scene, and build() does the expansion itself.
 * Problems gather in a SceneLoadResult, and the walk goes on past most of them, so one run can
 * report many.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/RenderSettingsFile.h"
#include "engine/TextFile.h"
#include "engine/audio/ClipSound.h"
#include "engine/audio/SoundFiles.h"
#include "platform/Services.h"
#include "platform/assets/AudioClip.h"
#include "platform/assets/Material.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

// Debian's stb font: segments as quads, which the loader paints into a picture's pixels.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wconversion"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace bus::engine {

namespace {

const char* jsonKind(const Json& j) { return j.type_name(); }

// What one scene file may cost. The shipped scenes stay far below each: 15 levels of JSON, about
// 2,600 objects with their prefabs, a handful of bodies. Past them a file would exhaust the stack
// (nesting), the memory or the frame time (a pile of bodies) before it ever showed anything.
constexpr std::size_t kMostNesting = 100;
constexpr std::size_t kMostObjects = 20'000;
constexpr std::size_t kMostComponents = 40'000;
constexpr std::size_t kMostBodies = Scene::kMostRigidBodies;

/// Whether `doc` nests arrays and objects deeper than `limit`; iterative, so that the check itself
/// cannot overflow the stack.
bool nestsDeeperThan(const Json& doc, std::size_t limit) {
  // The document itself counts as level 1, and plain values add no level: [[1]] is two levels
  // deep.
  std::vector<std::pair<const Json*, std::size_t>> todo{{&doc, 1}};
  while (!todo.empty()) {
    auto [j, depth] = todo.back();
    todo.pop_back();
    if (!j->is_structured()) continue;
    if (depth > limit) return true;
    for (const auto& v : *j) todo.emplace_back(&v, depth + 1);
  }
  return false;
}

/// Refuses a document past the limits above, with an error naming the file; the counts are of
/// objects, components and bodies as written (before prefab uses are expanded, or after).
bool withinLimits(const Json& doc, const std::string& file, std::vector<std::string>& errors) {
  auto refuse = [&](std::string what) {
    errors.push_back(file + ": top level: " + what + "; not loaded");
    return false;
  };
  // The cheap refusal comes first, before the counts are taken.
  if (nestsDeeperThan(doc, kMostNesting))
    return refuse("nested deeper than " + std::to_string(kMostNesting) + " levels");
  // Passed on without complaint, because Builder::run reports a document that is not an object.
  if (!doc.is_object()) return true;
  std::size_t objects = 0, components = 0, bodies = 0;
  std::vector<const Json*> todo;
  // Roots are gathered from both lists and from a single "object" entry; the loop below then
  // follows "children" from a worklist, with no recursion.
  for (const char* key : {"objects", "templates"})
    if (doc.contains(key) && doc[key].is_array())
      for (const auto& o : doc[key]) todo.push_back(&o);
  if (doc.contains("object")) todo.push_back(&doc["object"]);
  while (!todo.empty()) {
    const Json& o = *todo.back();
    todo.pop_back();
    if (!o.is_object()) continue;
    ++objects;
    if (o.contains("components") && o["components"].is_array())
      for (const auto& c : o["components"]) {
        // Counted before the entry is looked at, so malformed components use up the limit as well.
        ++components;
        if (c.is_object() && c.contains("RigidBody")) ++bodies;
      }
    if (o.contains("children") && o["children"].is_array())
      for (const auto& k : o["children"]) todo.push_back(&k);
  }
  if (objects > kMostObjects) return refuse("more than " + std::to_string(kMostObjects) + " objects");
  if (components > kMostComponents)
    return refuse("more than " + std::to_string(kMostComponents) + " components");
  if (bodies > kMostBodies) return refuse("more than " + std::to_string(kMostBodies) + " rigid bodies");
  return true;
}

// Builds one document into one scene, in two passes: createObject makes the objects and their
// components and queues the fields, then configure reads the fields. It is the LoadContext those
// fields are read with, so references to objects and assets resolve against what this run has
// made. at_ and file_ say where the walk stands and prefix each message.
class Builder : public LoadContext {
 public:
  Builder(const Registry& registry, Scene& scene, std::string file, SceneLoadResult& result)
      : registry_(registry), scene_(scene), file_(file), sceneFile_(std::move(file)), result_(result) {}

  const Registry& registry() const override { return registry_; }

  // Resolves a path such as "Bus/Door/Handle": a root named "Bus", then "Door/Handle" below it. If
  // that root lacks the rest, later roots of the same name are tried. Only this document's roots
  // are searched, templates before objects, so an object kept from an earlier scene is not found.
  GameObject* object(std::string_view path) override {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
      if (root->name() != first) continue;
      if (slash == std::string_view::npos) return root;
      if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
  }

  // The kind is part of the key, so a texture and a sprite may share a name.
  std::shared_ptr<void> asset(std::string_view kind, std::string_view name) override {
    auto it = assets_.find(std::pair<std::string, std::string>(kind, name));
    return it == assets_.end() ? nullptr : it->second;
  }

  void error(std::string message) override { result_.errors.push_back(file_ + ": " + at_ + ": " + message); }
  void warning(std::string message) override {
    result_.warnings.push_back(file_ + ": " + at_ + ": " + message);
  }

  /// Where the scene's render settings go; null while only checking.
  RenderSettings* rendering = nullptr;
  /// Where clips find their recordings; null: none has one.
  SoundLibrary* sounds = nullptr;
  /// Whether a bad sound file is reported: when the scene is built, not while it is checked.
  bool reportSounds = false;

  void run(const Json& doc) {
    if (!doc.is_object()) {
      at_ = "top level";
      error("a scene file is a JSON object with \"objects\" and \"templates\"");
      return;
    }
    // Unknown entries are errors but do not stop the walk, so the rest of the file is still
    // examined.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "templates" && it.key() != "assets" &&
          it.key() != "renderSettings") {
        at_ = "top level";
        error("unknown entry \"" + it.key() + "\"");
      }
    if (doc.contains("assets")) readAssets(doc["assets"]);
    at_ = "renderSettings";
    // Called even when the section is absent, so that the scene gets the defaults and not the
    // settings of the scene before it.
    readRenderSettings(doc.contains("renderSettings") ? &doc["renderSettings"] : nullptr, *this, rendering);
    scene_.beginCreation();
    createList(doc, "templates", true);
    createList(doc, "objects", false);
    // Runs once every object exists, so a field may name an object that stands later in the file,
    // or in another root.
    for (auto& pending : pending_) configure(pending);
    // configure() leaves file_ at the file of its last component, so the scene's own name is put
    // back.
    file_ = sceneFile_;
    scene_.endCreation();
  }

 private:
  // A component whose fields are still to be read. `fields` points into the document, which must
  // therefore outlive run(); `at` and `file` are copies, because the builder's own have moved on
  // by the time they are used.
  struct PendingComponent {
    SceneComponent* component;
    const ClassInfo* cls;
    const Json* fields;
    std::string at;
    std::string file;
  };

  void createList(const Json& doc, const char* key, bool asTemplates) {
    if (!doc.contains(key)) return;
    const Json& list = doc[key];
    if (!list.is_array()) {
      at_ = key;
      error(std::string("\"") + key + "\" must be a list of objects");
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The name is not known yet, so a nameless fourth object is reported as "objects[3]".
      at_ = std::string(key) + "[" + std::to_string(i) + "]";
      if (GameObject* o = createObject(list[i], nullptr, asTemplates, at_)) roots_.push_back(o);
    }
  }

  // Makes an object, its components and, by recursion, its children; the nesting limit on
  // documents bounds the depth. It returns null only for an entry without a usable name. Any other
  // mistake is reported and the object kept, so its components and children are examined too.
  GameObject* createObject(const Json& j, Transform* parent, bool asTemplate, const std::string& where) {
    at_ = where;
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      error("an object needs a \"name\"");
      return nullptr;
    }
    // Objects that came from a prefab name their own file in errors.
    std::string outerFile = file_;
    // Children without a "$file" of their own keep this one, since file_ is put back only after
    // they are made.
    if (auto from = j.find("$file"); from != j.end() && from->is_string()) file_ = from->get<std::string>();
    std::string name = j["name"].get<std::string>();
    std::string path = parent ? parent->path() + "/" + name : name;
    at_ = path;
    GameObject& o = asTemplate ? scene_.createTemplate(name, parent) : scene_.createObject(name, parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const Json& v = it.value();
      at_ = path;
      float f[3];
      if (k == "name" || k == "components" || k == "children" || k == "$file") continue;
      // Each test joins the key with the type of its value, so "tag": 5 fails here, falls through
      // to the list of known keys below and is reported as malformed, not as unknown.
      if (k == "tag" && v.is_string())
        o.setTag(v.get<std::string>());
      else if (k == "layer" && v.is_number_integer())
        o.setLayer(v.get<int>());
      else if (k == "active" && v.is_boolean())
        o.setActive(v.get<bool>());
      else if (k == "position" && readFloats(v, f))
        o.transform().setLocalPosition({f[0], f[1], f[2]});
      else if (k == "rotation" && readFloats(v, f))
        o.transform().setLocalRotation(Quat::Euler(f[0], f[1], f[2]));
      else if (k == "scale" && readFloats(v, f))
        o.transform().setLocalScale({f[0], f[1], f[2]});
      else if (k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" ||
               k == "scale")
        error("malformed \"" + k + "\": " + v.dump());
      else
        error("unknown entry \"" + k + "\"");
    }
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array())
        error("\"components\" must be a list");
      else
        for (std::size_t i = 0; i < comps.size(); ++i)
          addComponent(o, comps[i], path + " > components[" + std::to_string(i) + "]");
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array())
        error("\"children\" must be a list");
      else
        for (std::size_t i = 0; i < kids.size(); ++i)
          createObject(kids[i], &o.transform(), asTemplate, path + " > children[" + std::to_string(i) + "]");
    }
    file_ = outerFile;
    return &o;
  }

  void addComponent(GameObject& o, const Json& entry, const std::string& where) {
    at_ = where;
    // The one key is the class name; with two keys it would be unclear which fields belong to
    // which class.
    if (!entry.is_object() || entry.size() != 1) {
      error("a component is written {\"ClassName\": {fields}}");
      return;
    }
    const std::string& name = entry.begin().key();
    const Json& fields = entry.begin().value();
    at_ = where + " " + name;
    const ClassInfo* cls = registry_.find(name);
    if (!cls) {
      error("unknown component \"" + name + "\"");
      return;
    }
    if (!fields.is_object()) {
      error("the fields of a component are a JSON object");
      return;
    }
    // The component is added now but holds its initial values until configure() runs, so code
    // before that point must not rely on its fields.
    pending_.push_back({&o.addComponent(*cls), cls, &fields, at_, file_});
  }

  void configure(const PendingComponent& p) {
    file_ = p.file;
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      at_ = p.at + "." + it.key();
      // "enabled" is a switch of the component itself, not one of the class's fields. The class is
      // asked first, so a class that declares a field of that name gets the value instead.
      const FieldInfo* f = p.cls->field(it.key());
      if (!f) {
        if (it.key() == "enabled" && it.value().is_boolean()) {
          p.component->setEnabled(it.value().get<bool>());
          continue;
        }
        error("unknown field \"" + it.key() + "\"");
        continue;
      }
      // A reader may report its own, more exact error through this context. The general one below
      // is added only when the count has not moved, so a bad value is not reported twice.
      std::size_t before = result_.errors.size();
      // A secret field's error names the expected type and the kind found but leaves out the
      // value, which keeps it out of the log.
      if (!f->read(*p.component, it.value(), *this) && result_.errors.size() == before)
        error("expected " + f->type + ", got " + std::string(jsonKind(it.value())) +
              (f->secret ? "" : " " + it.value().dump()));
    }
  }

  // Assets: {"textures": {NAME: {"width", "height", "color", "stripes", "shape"}}, "sprites": {NAME: {"texture"}},
  //          "materials": {NAME: {"colors", "floats", "textures", "offsets", "scales"}},
  //          "clips": {NAME: {"length"}}}
  // Textures come first, so that sprites and materials can name them.
  void readAssets(const Json& a) {
    at_ = "assets";
    if (!a.is_object()) {
      error("\"assets\" must be an object of asset kinds");
      return;
    }
    // This order is the order of loading, and the loop below follows it whatever order the
    // document uses.
    static const char* kinds[] = {"textures", "sprites", "materials", "clips"};
    for (auto it = a.begin(); it != a.end(); ++it)
      if (std::find(std::begin(kinds), std::end(kinds), it.key()) == std::end(kinds))
        error("unknown asset kind \"" + it.key() + "\"");
    for (const char* kind : kinds) {
      if (!a.contains(kind)) continue;
      const Json& list = a[kind];
      if (!list.is_object()) {
        error(std::string("\"") + kind + "\" must be an object of named assets");
        continue;
      }
      for (auto it = list.begin(); it != list.end(); ++it) {
        at_ = std::string("assets.") + kind + "." + it.key();
        if (!it.value().is_object()) {
          error("an asset is an object");
          continue;
        }
        readAsset(kind, it.key(), it.value());
      }
    }
  }

  void readAsset(std::string_view kind, const std::string& name, const Json& j) {
    if (kind == "textures")
      readTexture(name, j);
    else if (kind == "sprites")
      readSprite(name, j);
    else if (kind == "clips")
      readClip(name, j);
    else if (kind == "materials")
      readMaterial(name, j);
  }

  void readTexture(const std::string& name, const Json& j) {
    // A texture's size in pixels, checked before it becomes an int.
    auto side = [&](const char* key) {
      // The value is compared as a double, so 1e300 is refused before the cast to int, which could
      // not hold it. 12.5 fails the floor test. A refused side becomes 1, and the walk carries on
      // to find further errors.
      constexpr double kMostSide = 16384;
      if (!j.contains(key)) return 1;
      double v = j[key].is_number() ? j[key].get<double>() : -1;
      if (!(v >= 0 && v <= kMostSide) || v != std::floor(v)) {
        error(std::string("\"") + key + "\" must be a whole number of pixels, at most " +
              std::to_string(static_cast<int>(kMostSide)));
        return 1;
      }
      return static_cast<int>(v);
    };
    only(j, {"width", "height", "color", "stripes", "shape", "text"});
    auto t = Texture::make(name, side("width"), side("height"));
    // The order matters. "color" creates the pixels the other three need, the shape then cuts
    // through the stripes as well, and the text comes last so that its letters are not cut away.
    if (j.contains("color")) fill(*t, j["color"]);
    if (j.contains("stripes")) stripe(*t, j["stripes"]);
    if (j.contains("shape")) cutOut(*t, j["shape"]);
    if (j.contains("text")) letter(*t, j["text"]);
    assets_[{Texture::kAssetKind, name}] = t;
  }

  void readSprite(const std::string& name, const Json& j) {
    only(j, {"texture"});
    // The cast holds because named() looks only among assets stored under the texture kind.
    auto tex = j.contains("texture")
                   ? std::static_pointer_cast<Texture>(named(j["texture"], Texture::kAssetKind))
                   : nullptr;
    auto s = Sprite::covering(tex);
    s->name = name;
    assets_[{Sprite::kAssetKind, name}] = s;
  }

  void readClip(const std::string& name, const Json& j) {
    auto number = [&](const char* key, float fallback) {
      if (!j.contains(key)) return fallback;
      float v = fallback;
      if (!readFloat(j[key], v)) error(std::string("\"") + key + "\" must be a number a float can hold");
      return v;
    };
    only(j, {"length", "kind", "file"});
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // One second unless the file says otherwise; a recording found below replaces it with its own
    // length.
    c->length = number("length", 1);
    auto text = [&](const char* key) {
      if (!j.contains(key)) return std::string();
      if (!j[key].is_string()) error(std::string("\"") + key + "\" must be a string");
      return j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    c->kind = text("kind");
    // No kind at all is accepted; only a name missing from the table is an error, and the message
    // lists the names that would do.
    if (!c->kind.empty() && !soundKindNamed(c->kind)) {
      std::string known;
      for (const SoundKind& k : soundKinds()) known += std::string(known.empty() ? "" : ", ") + k.name;
      error("unknown kind of sound \"" + c->kind + "\" (one of " + known + ")");
    }
    std::string file = text("file");
    if (!file.empty() && !isPlainFileName(file))
      error("\"file\" is a file name in the sound folder, without folders");
    if (sounds) {
      SoundLibrary::Found found = sounds->find(name, file);
      if (found.recording) {
        c->recording = found.recording;
        c->length = static_cast<float>(found.recording->seconds());
      } else if (!found.error.empty() && reportSounds && sounds->firstReport(found.file)) {
        warning("clip \"" + name + "\" plays its made sound: " + found.error);
      }
    }
    assets_[{AudioClip::kAssetKind, name}] = c;
  }

  void readMaterial(const std::string& name, const Json& j) {
    only(j, {"colors", "floats", "textures", "offsets", "scales"});
    auto m = std::make_shared<Material>();
    m->name = name;
    // Walks one group of properties. A missing group is fine, and a bad property in it is reported
    // without stopping the others.
    auto each = [&](const char* key, auto&& fn) {
      if (!j.contains(key)) return;
      if (!j[key].is_object()) {
        error(std::string("\"") + key + "\" must be an object of properties");
        return;
      }
      for (auto it = j[key].begin(); it != j[key].end(); ++it) fn(it.key(), it.value());
    };
    each("colors", [&](const std::string& prop, const Json& v) {
      Rgba c;
      if (FieldTraits<Rgba>::read(v, c, *this))
        m->setColor(prop, c);
      else
        error("colour \"" + prop + "\" must be [r, g, b] or [r, g, b, a]");
    });
    each("floats", [&](const std::string& prop, const Json& v) {
      float f = 0;
      if (readFloat(v, f))
        m->setFloat(prop, f);
      else
        error("float \"" + prop + "\" must be a number a float can hold");
    });
    each("textures", [&](const std::string& prop, const Json& v) {
      // null declares an empty slot, filled at run time.
      m->setTexture(prop,
                    v.is_null() ? nullptr : std::static_pointer_cast<Texture>(named(v, Texture::kAssetKind)));
    });
    each("offsets", [&](const std::string& prop, const Json& v) {
      Vec2 o;
      if (FieldTraits<Vec2>::read(v, o, *this))
        m->setTextureOffset(prop, o);
      else
        error("offset \"" + prop + "\" must be [x, y]");
    });
    each("scales", [&](const std::string& prop, const Json& v) {
      Vec2 o;
      if (FieldTraits<Vec2>::read(v, o, *this))
        m->setTextureScale(prop, o);
      else
        error("scale \"" + prop + "\" must be [x, y]");
    });
    assets_[{Material::kAssetKind, name}] = m;
  }

  /// The asset of `assetKind` that `v` names, reported when it is not a name or names nothing.
  std::shared_ptr<void> named(const Json& v, const char* assetKind) {
    // Null comes back only after an error was reported, so callers can store the result without a
    // message of their own.
    if (!v.is_string()) {
      error("expected the name of a " + std::string(assetKind));
      return nullptr;
    }
    auto found = asset(assetKind, v.get<std::string>());
    if (!found) error("unknown " + std::string(assetKind) + " \"" + v.get<std::string>() + "\"");
    return found;
  }

  /// Reports the entries of `j` that are not among `keys`.
  void only(const Json& j, std::initializer_list<const char*> keys) {
    // Expects an object, because it iterates keys; readAssets has already turned away assets of
    // another type.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        error("unknown entry \"" + it.key() + "\"");
  }

  /// A plain colour as the picture's pixels, so that a window shows the picture, not just its tint.
  void fill(Texture& t, const Json& colour) {
    // Sides may reach 16384, which as pixels would be 1 GiB; this limit holds a filled texture to
    // 4 MiB. A texture without "color" has only its size and no pixels, so it is not bound by it.
    constexpr std::size_t kMostTexels = 1024 * 1024;
    Rgba c;
    if (!FieldTraits<Rgba>::read(colour, c, *this)) {
      error("\"color\" must be [r, g, b] or [r, g, b, a]");
      return;
    }
    // Widened before multiplying, so that the product cannot overflow an int.
    std::size_t texels =
        static_cast<std::size_t>(std::max(0, t.width)) * static_cast<std::size_t>(std::max(0, t.height));
    if (texels > kMostTexels) {
      error("a texture filled with a colour has at most " + std::to_string(kMostTexels) + " texels");
      return;
    }
    // Maps 0 to 1 onto 0 to 255 with rounding: 0.5 becomes 127.5 and then 128. Values outside the
    // range are clamped first, so the cast cannot wrap.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255)); };
    const unsigned char rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    t.pixels.resize(texels * 4);
    // Four bytes a texel in the order r, g, b, a, rows one after another; the later steps index
    // the same layout.
    for (std::size_t i = 0; i < t.pixels.size(); ++i) t.pixels[i] = rgba[i % 4];
  }

  /// Diagonal stripes over a filled texture, {"color", "every", "width"} in pixels: a pattern that
  /// shows a scrolling backdrop move. They repeat seamlessly when `every` divides both sides.
  void stripe(Texture& t, const Json& j) {
    Rgba c;
    // Empty pixels mean that no colour was given, that it was refused, or that a side is zero.
    if (t.pixels.empty()) {
      error("\"stripes\" go over a \"color\"");
      return;
    }
    if (!j.is_object() || !j.contains("color") || !FieldTraits<Rgba>::read(j["color"], c, *this)) {
      error("\"stripes\" need a \"color\" [r, g, b] or [r, g, b, a]");
      return;
    }
    auto whole = [&](const char* key, int fallback) {
      if (!j.contains(key)) return fallback;
      const Json& v = j[key];
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 16384) {
        error(std::string("\"stripes\" \"") + key + "\" must be a whole number of pixels");
        return fallback;
      }
      return static_cast<int>(v.get<long long>());
    };
    // At least 1, because the loop divides by it. The default width is half the spacing: 16 gives
    // 8.
    int every = std::max(1, whole("every", 16)), width = whole("width", every / 2);
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255)); };
    const unsigned char rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    // x + y is constant along a diagonal. With every 16 and width 8, pixel (3, 4) gives 7 and is
    // painted, (5, 4) gives 9 and is not. Painting replaces the pixel, alpha included, with no
    // blending.
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x)
        if ((x + y) % every < width)
          std::copy(rgba, rgba + 4, t.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * t.width + x) * 4);
  }

  /// A line of text painted over a filled texture, {"string", "color", "scale"}: centred, each font
  /// pixel `scale` texels wide (a sign, a screen's caption). Only printable ASCII is drawn.
  void letter(Texture& t, const Json& j) {
    // Also bounds the quad buffer below, which grows by 1 KiB a character.
    constexpr std::size_t kMostChars = 200;
    Rgba c;
    if (t.pixels.empty()) {
      error("\"text\" goes over a \"color\"");
      return;
    }
    if (!j.is_object() || !j.contains("string") || !j["string"].is_string() || !j.contains("color") ||
        !FieldTraits<Rgba>::read(j["color"], c, *this)) {
      error("\"text\" needs a \"string\" and a \"color\" [r, g, b] or [r, g, b, a]");
      return;
    }
    std::string line = j["string"].get<std::string>();
    if (line.size() > kMostChars) {
      error("\"text\" holds at most " + std::to_string(kMostChars) + " characters");
      return;
    }
    int scale = 1;
    if (j.contains("scale")) {
      const Json& v = j["scale"];
      if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 64) {
        error("\"text\" \"scale\" must be a whole number from 1 to 64");
        return;
      }
      scale = static_cast<int>(v.get<long long>());
    }
    // Newlines become spaces too, which keeps the text on one line. A character of several UTF-8
    // bytes turns into as many spaces.
    for (char& ch : line)
      if (ch < 32 || ch > 126) ch = ' ';
    // Each quad is four vertices of x, y, z and a colour: 16 bytes a vertex; a glyph takes a few.
    std::vector<char> quads(line.size() * 16 * 64 + 64);
    // Returns the number of quads written, 64 bytes each. The null colour picks the font's
    // default, which is not used: the pixels take `c` instead.
    int count = stb_easy_font_print(0, 0, line.data(), nullptr, quads.data(), static_cast<int>(quads.size()));
    float width = 0, height = 0;
    std::vector<std::array<float, 4>> boxes;
    for (int q = 0; q < count; ++q) {
      float v[16];
      // Copied out, not cast in place, because the buffer holds plain bytes. Every fourth float
      // slot really holds colour bytes and is left alone.
      std::memcpy(v, quads.data() + static_cast<std::size_t>(q) * 64, sizeof v);
      boxes.push_back({v[0], v[1], v[8], v[9]});  // the first and third corners
      // Quads start from the origin, so the largest third corner gives the size of the whole line
      // in font pixels.
      width = std::max(width, v[8]);
      height = std::max(height, v[9]);
    }
    auto byte = [](float x) { return static_cast<unsigned char>(std::lround(Clamp01(x) * 255)); };
    const unsigned char rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    const int left = (t.width - static_cast<int>(width) * scale) / 2;
    const int top = (t.height - static_cast<int>(height) * scale) / 2;
    // A box is enlarged by scaling its edges, so one font pixel covers scale by scale texels. The
    // test inside the loops clips what reaches past the texture and keeps the writes within the
    // pixels.
    for (const auto& b : boxes)
      for (int y = top + static_cast<int>(b[1]) * scale; y < top + static_cast<int>(b[3]) * scale; ++y)
        for (int x = left + static_cast<int>(b[0]) * scale; x < left + static_cast<int>(b[2]) * scale; ++x)
          if (x >= 0 && y >= 0 && x < t.width && y < t.height)
            std::copy(rgba, rgba + 4, t.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * t.width + x) * 4);
  }

  /// Clears a filled texture outside a "disc", a point-up five-pointed "star" or a point-up "arrow"
  /// centred in it, with edges a pixel soft, so that a tinted picture of it reads as that shape.
  void cutOut(Texture& t, const Json& j) {
    if (t.pixels.empty()) {
      error("a \"shape\" cuts out of a \"color\"");
      return;
    }
    const std::string kind = j.is_string() ? j.get<std::string>() : "";
    if (kind != "disc" && kind != "star" && kind != "arrow") {
      error("\"shape\" must be \"disc\", \"star\" or \"arrow\"");
      return;
    }
    // Half the shorter side, so the shape fits a picture that is not square: 200 by 100 gives
    // radius 50 around (100, 50).
    const float radius = 0.5f * static_cast<float>(std::min(t.width, t.height));
    Vec2 centre(0.5f * static_cast<float>(t.width), 0.5f * static_cast<float>(t.height));
    // The star's points, from the top one clockwise on screen, alternately outer and inner; it
    // reaches down only cos 36° of its radius, so it sits lower to look centred.
    Vec2 star[10];
    // About 0.382 of the radius, the ratio at which the edges of a regular five-pointed star run
    // straight from point to point.
    const float inner = radius * std::sin(18 * kDeg2Rad) / std::sin(54 * kDeg2Rad);
    // About 0.095 of the radius. Moved down by it, the star reaches 0.905 of the radius both above
    // and below the centre.
    const float drop = 0.5f * radius * (1 - std::cos(36 * kDeg2Rad));
    for (int k = 0; k < 10; ++k) {
      // y grows downwards, so -90 degrees is the top. Each step of 36 degrees goes to the next
      // corner, the even ones being the points.
      float a = (-90.0f + 36.0f * static_cast<float>(k)) * kDeg2Rad, r = k % 2 ? inner : radius;
      star[k] = Vec2(centre.x + r * std::cos(a), centre.y + drop + r * std::sin(a));
    }
    // The arrow: a head over the top half, a shaft down to the bottom, in units of the radius.
    constexpr float kArrow[7][2] = {{0, -1},         {0.85f, -0.05f}, {0.3f, -0.05f}, {0.3f, 0.95f},
                                    {-0.3f, 0.95f}, {-0.3f, -0.05f}, {-0.85f, -0.05f}};
    Vec2 arrow[7];
    for (int k = 0; k < 7; ++k) arrow[k] = Vec2(centre.x + radius * kArrow[k][0], centre.y + radius * kArrow[k][1]);
    // Counts the edges crossed by a line from p towards larger x; an odd number means inside. The
    // first condition skips level edges, which also keeps the division from having a zero divisor.
    // Its one-sided comparison counts a corner at p's height for just one of two edges passing
    // through it.
    auto inPolygon = [](const Vec2* poly, int n, Vec2 p) {
      bool in = false;
      for (int a = 0, b = n - 1; a < n; b = a++)
        if ((poly[a].y > p.y) != (poly[b].y > p.y) &&
            p.x < poly[b].x + (p.y - poly[b].y) * (poly[a].x - poly[b].x) / (poly[a].y - poly[b].y))
          in = !in;
      return in;
    };
    auto inside = [&](Vec2 p) {
      if (kind == "disc") return Vec2::Dot(p - centre, p - centre) <= radius * radius;
      if (kind == "arrow") return inPolygon(arrow, 7, p);
      return inPolygon(star, 10, p);
    };
    // Sixteen samples a pixel, at offsets 0.125, 0.375, 0.625 and 0.875 each way, so none lies on
    // the pixel's border.
    constexpr int kSamples = 4;  // per side of a pixel, for the soft edge
    for (int y = 0; y < t.height; ++y)
      for (int x = 0; x < t.width; ++x) {
        int covered = 0;
        for (int sy = 0; sy < kSamples; ++sy)
          for (int sx = 0; sx < kSamples; ++sx)
            covered += inside(Vec2(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                   static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples));
        unsigned char& alpha = t.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                                         static_cast<std::size_t>(x)) * 4 + 3];
        // Scales the alpha already there, so a translucent fill stays translucent inside the
        // shape. A half covered pixel goes from 255 to 255 * 8 / 16 = 127. The colour bytes are
        // kept even where alpha becomes 0.
        alpha = static_cast<unsigned char>(alpha * covered / (kSamples * kSamples));
      }
  }

  const Registry& registry_;
  Scene& scene_;
  // The file named in messages at the moment: a prefab's while its objects are handled, otherwise
  // sceneFile_.
  std::string file_;
  std::string sceneFile_;
  SceneLoadResult& result_;
  std::string at_;
  // This document's top-level objects in order of creation, searched by object(). The pointers
  // serve lookups during the run.
  std::vector<GameObject*> roots_;
  std::vector<PendingComponent> pending_;
  // Assets made so far, by kind and name. The pointers carry no type, so a reader must cast to the
  // type that belongs to the kind it asked for.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<void>, std::less<>> assets_;
};

}  // namespace

namespace {

/// How deep the text's arrays and objects nest, in one pass, stopping past `limit`.
std::size_t textNesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and brackets in text are
      // not counted.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One level past the limit settles the answer, so a huge run of brackets is not read to its
      // end.
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A closing bracket too many is ignored here and left for the parser to report.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool SceneLoader::readText(const std::filesystem::path& file, std::string& text, std::string& error) {
  return readTextFile(file, "scene file", kMostSceneFileBytes, text, error, "cannot be read");
}

bool SceneLoader::parse(const std::string& text, const std::filesystem::path& file, Json& out,
                        std::string& error) {
  // Checked on the text, so that no deeper value is ever built.
  if (textNesting(text, kMostNesting) > kMostNesting) {
    out = Json();
    error = file.string() + ": nested deeper than " + std::to_string(kMostNesting) + " levels";
    return false;
  }
  try {
    // A parse that throws does so before the assignment, so `out` keeps its earlier value.
    out = Json::parse(text);
  } catch (const Json::exception& e) {
    error = file.string() + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}

bool SceneLoader::readFile(const std::filesystem::path& file, Json& out, std::string& error) {
  std::string text;
  return readText(file, text, error) && parse(text, file, out, error);
}

// Finds a document's errors without touching the current scene, by building it into a scratch one.
// Render settings are only checked, as `rendering` stays null. `expandedOut` is filled even when
// errors were found, unless a limit stopped the check early, so callers must look at `ok` first.
SceneLoadResult SceneLoader::check(const Json& doc, const std::string& fileName, Services& services,
                                   Json* expandedOut) const {
  SceneLoadResult result;
  Scene scratch(services, registry_);
  scratch.beginCreation();  // never ended: nothing of the scratch copy runs
  if (!withinLimits(doc, fileName, result.errors)) return result;
  Json expanded = prefabs_.expand(doc, fileName, true, result.errors);
  // Counted again because a short file can use one large prefab many times and pass the limits
  // only once expanded.
  if (!withinLimits(expanded, fileName, result.errors)) return result;
  Builder checker(registry_, scratch, fileName, result);
  checker.sounds = &sounds_;
  checker.run(expanded);
  // Building the scene for real raises the warnings again, so keeping these would show them twice.
  result.warnings.clear();
  result.ok = result.errors.empty();
  if (expandedOut) *expandedOut = std::move(expanded);
  return result;
}

// Expands and builds in one call, without a scratch run. A document past the limits leaves `into`
// untouched, but errors found later come after objects were added to it.
SceneLoadResult SceneLoader::build(const Json& doc, const std::string& fileName, Scene& into) const {
  SceneLoadResult result;
  if (!withinLimits(doc, fileName, result.errors)) return result;
  Json expanded = prefabs_.expand(doc, fileName, false, result.errors);
  if (!withinLimits(expanded, fileName, result.errors)) return result;
  // `expanded` is declared before the builder and lives to the end of the call, as the queued
  // fields point into it.
  Builder builder(registry_, into, fileName, result);
  builder.rendering = &into.services().rendering();
  builder.sounds = &sounds_;
  builder.reportSounds = true;
  builder.run(expanded);
  result.ok = result.errors.empty();
  return result;
}

// For a document that check() expanded: limits and prefabs are not looked at again. Sound files
// are looked up anew and reported this time, so warnings can appear here that the check did not
// pass on.
SceneLoadResult SceneLoader::buildExpanded(const Json& expanded, const std::string& fileName, Scene& into) const {
  SceneLoadResult result;
  Builder builder(registry_, into, fileName, result);
  builder.rendering = &into.services().rendering();
  builder.sounds = &sounds_;
  builder.reportSounds = true;
  builder.run(expanded);
  result.ok = result.errors.empty();
  return result;
}

}  // namespace bus::engine
