#include "engine/SceneLoader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

namespace bus::engine {

namespace {

const char* jsonKind(const Json& j) { return j.type_name(); }

class Builder : public LoadContext {
 public:
  Builder(const Registry& registry, Scene& scene, std::string file, SceneLoadResult& result)
      : registry_(registry), scene_(scene), file_(std::move(file)), result_(result) {}

  const Registry& registry() const override { return registry_; }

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

  std::shared_ptr<void> asset(std::string_view, std::string_view) override { return nullptr; }

  void error(std::string message) override { result_.errors.push_back(file_ + ": " + at_ + ": " + message); }
  void warning(std::string message) override { result_.warnings.push_back(file_ + ": " + at_ + ": " + message); }

  void run(const Json& doc) {
    if (!doc.is_object()) {
      at_ = "top level";
      error("a scene file is a JSON object with \"objects\" and \"templates\"");
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "templates") {
        at_ = "top level";
        error("unknown entry \"" + it.key() + "\"");
      }
    scene_.beginCreation();
    createList(doc, "templates", true);
    createList(doc, "objects", false);
    for (auto& pending : pending_) configure(pending);
    scene_.endCreation();
  }

 private:
  struct PendingComponent {
    SceneComponent* component;
    const ClassInfo* cls;
    const Json* fields;
    std::string at;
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
      at_ = std::string(key) + "[" + std::to_string(i) + "]";
      if (GameObject* o = createObject(list[i], nullptr, asTemplates, at_)) roots_.push_back(o);
    }
  }

  GameObject* createObject(const Json& j, Transform* parent, bool asTemplate, const std::string& where) {
    at_ = where;
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      error("an object needs a \"name\"");
      return nullptr;
    }
    std::string name = j["name"].get<std::string>();
    std::string path = parent ? pathOf(*parent) + "/" + name : name;
    at_ = path;
    GameObject& o = asTemplate ? scene_.createTemplate(name, parent) : scene_.createObject(name, parent);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const Json& v = it.value();
      at_ = path;
      float f[3];
      if (k == "name" || k == "components" || k == "children") continue;
      if (k == "tag" && v.is_string()) o.setTag(v.get<std::string>());
      else if (k == "layer" && v.is_number_integer()) o.setLayer(v.get<int>());
      else if (k == "active" && v.is_boolean()) o.setActive(v.get<bool>());
      else if (k == "position" && readFloats(v, f)) o.transform().setLocalPosition({f[0], f[1], f[2]});
      else if (k == "rotation" && readFloats(v, f)) o.transform().setLocalRotation(Quat::Euler(f[0], f[1], f[2]));
      else if (k == "scale" && readFloats(v, f)) o.transform().setLocalScale({f[0], f[1], f[2]});
      else if (k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" || k == "scale")
        error("malformed \"" + k + "\": " + v.dump());
      else error("unknown entry \"" + k + "\"");
    }
    if (j.contains("components")) {
      const Json& comps = j["components"];
      if (!comps.is_array()) error("\"components\" must be a list");
      else
        for (std::size_t i = 0; i < comps.size(); ++i) addComponent(o, comps[i], path + " > components[" + std::to_string(i) + "]");
    }
    if (j.contains("children")) {
      const Json& kids = j["children"];
      if (!kids.is_array()) error("\"children\" must be a list");
      else
        for (std::size_t i = 0; i < kids.size(); ++i)
          createObject(kids[i], &o.transform(), asTemplate, path + " > children[" + std::to_string(i) + "]");
    }
    return &o;
  }

  void addComponent(GameObject& o, const Json& entry, const std::string& where) {
    at_ = where;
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
    pending_.push_back({&o.addComponent(*cls), cls, &fields, at_});
  }

  void configure(const PendingComponent& p) {
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      at_ = p.at + "." + it.key();
      const FieldInfo* f = p.cls->field(it.key());
      if (!f) {
        if (it.key() == "enabled" && it.value().is_boolean()) {
          p.component->setEnabled(it.value().get<bool>());
          continue;
        }
        error("unknown field \"" + it.key() + "\"");
        continue;
      }
      std::size_t before = result_.errors.size();
      if (!f->read(*p.component, it.value(), *this) && result_.errors.size() == before)
        error("expected " + f->type + ", got " + std::string(jsonKind(it.value())) + " " + it.value().dump());
    }
  }

  static std::string pathOf(const Transform& t) {
    return t.parent() ? pathOf(*t.parent()) + "/" + t.gameObject().name() : t.gameObject().name();
  }

  const Registry& registry_;
  Scene& scene_;
  std::string file_;
  SceneLoadResult& result_;
  std::string at_;
  std::vector<GameObject*> roots_;
  std::vector<PendingComponent> pending_;
};

}  // namespace

bool SceneLoader::readFile(const std::filesystem::path& file, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = Json::parse(text.str());
  } catch (const Json::exception& e) {
    error = file.string() + ": not valid JSON: " + e.what();
    return false;
  }
  return true;
}

SceneLoadResult SceneLoader::check(const Json& doc, const std::string& fileName, Services& services) const {
  SceneLoadResult result;
  Scene scratch(services, registry_);
  scratch.beginCreation();  // never ended: nothing of the scratch copy runs
  Builder(registry_, scratch, fileName, result).run(doc);
  result.warnings.clear();
  result.ok = result.errors.empty();
  return result;
}

SceneLoadResult SceneLoader::build(const Json& doc, const std::string& fileName, Scene& into) const {
  SceneLoadResult result;
  Builder(registry_, into, fileName, result).run(doc);
  result.ok = result.errors.empty();
  return result;
}

}  // namespace bus::engine
