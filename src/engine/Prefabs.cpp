/*
 * Turns a scene document with prefab uses into one of plain objects. PrefabLibrary::expand makes
 * an Expansion for the call, which walks the templates and objects and replaces each use with a
 * copy of the prefab's tree: nested uses first, then the new name and references, then the use's
 * own entries and overrides. Problems are appended to the caller's error list and the walk goes
 * on, so one run can report many. File contents stay in the library between calls, while assets
 * gathered from prefabs join the scene's at the end.
 */
#include "engine/Prefabs.h"

#include <algorithm>
#include <set>

#include "engine/SceneLoader.h"

namespace bus::engine {

// Slashes of either kind are outside the accepted set, so the name cannot lead out of the folder
// it is joined to. "Bus 0.v2" passes; "a/b", ".hidden" and "a..b" do not, nor does an empty name
// or one over 128 characters.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '_' || c == '-' || c == ' ' || c == '.';
                     }) &&
         name.find("..") == std::string_view::npos;
}

namespace {

// Entries that a prefab use or an override may set directly on an object. knownEntries, expandUse
// and patch share the list, so an entry added here is accepted and copied by all three.
const char* const kObjectEntries[] = {"tag", "layer", "active", "position", "rotation", "scale"};

bool isObjectEntry(const std::string& key) {
  return std::find(std::begin(kObjectEntries), std::end(kObjectEntries), key) != std::end(kObjectEntries);
}

std::string join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

/// Points the references into a prefab's tree (those starting with its root's name) at where the
/// tree now stands.
void moveRefs(Json& v, const std::string& from, const std::string& to) {
  if (v.is_object()) {
    auto ref = v.find("ref");
    if (ref != v.end() && ref->is_string()) {
      const std::string& path = ref->get_ref<const std::string&>();
      // Only whole path segments match. Moving "Bus0" to "Yard/Bus1" turns "Bus0/Body" into
      // "Yard/Bus1/Body" but leaves "Bus01/Body" alone, because the character after the prefix
      // must be a slash.
      if (path == from)
        *ref = to;
      else if (path.size() > from.size() && path.compare(0, from.size(), from) == 0 &&
               path[from.size()] == '/')
        *ref = to + path.substr(from.size());
    }
    for (auto& item : v) moveRefs(item, from, to);
  } else if (v.is_array()) {
    for (auto& item : v) moveRefs(item, from, to);
  }
}

// Returns the first child of that name. The pointer goes into the children array, so it holds only
// until that array is changed.
Json* childNamed(Json& object, std::string_view name) {
  auto kids = object.find("children");
  if (kids == object.end() || !kids->is_array()) return nullptr;
  for (auto& kid : *kids)
    if (kid.is_object() && kid.contains("name") && kid["name"] == name) return &kid;
  return nullptr;
}

}  // namespace

// The state of one expand call. It appends to the caller's error list and fills the library's
// store of read files, so both must outlive it.
class Expansion {
 public:
  Expansion(PrefabLibrary& library, bool reread, std::vector<std::string>& errors)
      : library_(library), reread_(reread), errors_(errors) {}

  Json run(const Json& doc, const std::string& fileName) {
    if (!doc.is_object()) return doc;
    Json out = doc;
    // Must be set before the lists are expanded, since addAssets looks here to see which names the
    // scene defines itself.
    if (auto a = doc.find("assets"); a != doc.end() && a->is_object()) sceneAssets_ = *a;
    for (const char* key : {"templates", "objects"}) {
      auto list = out.find(key);
      if (list != out.end() && list->is_array()) *list = expandList(*list, fileName, "", key);
    }
    if (!assets_.empty()) {
      Json& assets = out["assets"];
      if (assets.is_null()) assets = Json::object();
      if (assets.is_object())
        for (auto& [kind, named] : assets_.items()) {
          Json& into = assets[kind];
          if (into.is_null()) into = Json::object();
          if (!into.is_object()) continue;  // the loader refuses it
          for (auto& [name, asset] : named.items())
            if (!into.contains(name)) into[name] = asset;  // the scene's own definition wins
        }
    }
    return out;
  }

 private:
  void error(const std::string& file, const std::string& where, const std::string& message) {
    errors_.push_back(file + ": " + where + ": " + message);
  }

  Json expandList(const Json& list, const std::string& file, const std::string& parentPath,
                  const std::string& where) {
    Json out = Json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      Json o = expandObject(list[i], file, parentPath, where + "[" + std::to_string(i) + "]");
      // A refused use comes back null and is dropped, so later objects move down in the output;
      // the index in error messages still counts the list as written.
      if (!o.is_null()) out.push_back(std::move(o));
    }
    return out;
  }

  /// An object as written, or a prefab use; null when a use is refused.
  Json expandObject(const Json& j, const std::string& file, const std::string& parentPath,
                    const std::string& where) {
    if (!j.is_object()) return j;  // the loader says what is wrong with it
    if (j.contains("prefab")) return expandUse(j, file, parentPath, where);
    Json out = j;
    std::string path = parentPath;
    if (j.contains("name") && j["name"].is_string()) path = join(parentPath, j["name"].get<std::string>());
    // Names starting with "$" are kept for the "$file" marks that expansion adds. Those are set
    // only after an object has been through here, so they do not trip this check.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!it.key().empty() && it.key().front() == '$')
        error(file, path, "unknown entry \"" + it.key() + "\"");
    auto kids = out.find("children");
    if (kids != out.end() && kids->is_array()) *kids = expandList(*kids, file, path, path + " > children");
    return out;
  }

  /// Reports the entries that neither a prefab use nor its prefab file may have; false when there
  /// are any, which still lets the rest of the use be checked.
  bool knownEntries(const Json& use, const Json& doc, const std::string& file, const std::string& at,
                    const std::string& prefabFile) {
    bool ok = true;
    for (auto it = use.begin(); it != use.end(); ++it)
      if (it.key() != "prefab" && it.key() != "name" && it.key() != "overrides" && !isObjectEntry(it.key())) {
        error(file, at, "unknown entry \"" + it.key() + "\" in a prefab use");
        ok = false;
      }
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "object" && it.key() != "assets") {
        error(prefabFile, "top level", "unknown entry \"" + it.key() + "\"");
        ok = false;
      }
    return ok;
  }

  Json expandUse(const Json& use, const std::string& file, const std::string& parentPath,
                 const std::string& where) {
    const Json& nameJson = use["prefab"];
    std::string at = where;
    // Errors point at the object's path when the use has a name, else at the prefab's name, and at
    // the position in the list when neither is a string.
    if (use.contains("name") && use["name"].is_string())
      at = join(parentPath, use["name"].get<std::string>());
    else if (nameJson.is_string())
      at = join(parentPath, nameJson.get<std::string>());
    if (!nameJson.is_string() || !isPlainFileName(nameJson.get<std::string>())) {
      error(file, at, "\"prefab\" names a file in the prefab folder, got " + nameJson.dump());
      return nullptr;
    }
    std::string prefab = nameJson.get<std::string>();
    // The stack holds the prefabs now being expanded, outermost first. If A uses B and B uses A,
    // the message reads "A -> B -> A"; without this test the recursion would not end.
    if (std::find(stack_.begin(), stack_.end(), prefab) != stack_.end()) {
      std::string chain;
      for (const auto& s : stack_) chain += s + " -> ";
      error(file, at, "prefab \"" + prefab + "\" uses itself: " + chain + prefab);
      return nullptr;
    }
    // The pointer stays good while nested uses read more files: map nodes do not move, and a
    // prefab is read from disk at most once in an expansion.
    const Json* doc = read(prefab, file, at);
    if (!doc) return nullptr;
    std::string prefabFile = library_.file(prefab).string();

    // A false result does not stop the work here; the overrides are still checked, and the use is
    // refused at the end.
    bool ok = knownEntries(use, *doc, file, at, prefabFile);
    const Json* object = doc->contains("object") ? &(*doc)["object"] : nullptr;
    if (!object || !object->is_object() || !object->contains("name") || !(*object)["name"].is_string()) {
      error(prefabFile, "top level", "a prefab file holds one \"object\" with a \"name\"");
      return nullptr;
    }
    if (use.contains("name") && !use["name"].is_string()) {
      error(file, at, "\"name\" must be a string");
      return nullptr;
    }

    stack_.push_back(prefab);
    // Expanded with an empty parent path, so that names and references inside still start at the
    // prefab's own root, as its file writes them. moveRefs shifts the whole tree afterwards.
    Json tree = expandObject(*object, prefabFile, "", "object");
    // Popped before the overrides are applied, so a child added by an override may use this same
    // prefab again.
    stack_.pop_back();
    if (tree.is_null()) return nullptr;
    if (doc->contains("assets")) addAssets((*doc)["assets"], prefabFile);

    std::string rootName = tree["name"].get<std::string>();
    std::string name = use.value("name", rootName);
    std::string path = join(parentPath, name);
    tree["name"] = name;
    // With nested prefabs the moves add up: "Wheel/Hub" becomes "Bus0/Wheel/Hub" inside the outer
    // prefab, then "Yard/Bus1/Wheel/Hub" when that is placed as Bus1 under Yard. It runs before
    // the use's entries and overrides go in, so references written in those are not shifted by
    // this use.
    if (path != rootName) moveRefs(tree, rootName, path);
    tree["$file"] = prefabFile;
    // These replace the prefab root's values whole. An override aimed at the root comes later and
    // wins over them.
    for (const char* key : kObjectEntries)
      if (use.contains(key)) tree[key] = use[key];

    if (use.contains("overrides")) {
      const Json& overrides = use["overrides"];
      if (!overrides.is_object()) {
        error(file, at, "\"overrides\" is an object of object paths");
        return nullptr;
      }
      for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string& target = it.key();
        // Targets start with the name given by the use, not the prefab's root name. Each is looked
        // up afresh, because an earlier patch may have added or removed children and so moved them
        // in memory.
        Json* o = find(tree, name, target);
        if (!o) {
          error(file, at,
                "override of \"" + target + "\": prefab \"" + prefab + "\" (" + prefabFile +
                    ") has no object at that path");
          ok = false;
          continue;
        }
        std::string targetPath = join(parentPath, target);
        ok = patch(*o, it.value(), file, targetPath, prefab) && ok;
      }
    }
    return ok ? tree : Json();
  }

  /// The object of `tree` at `path`, written from the tree's root name ("Bus0/Body").
  static Json* find(Json& tree, const std::string& rootName, const std::string& path) {
    if (path == rootName) return &tree;
    if (path.compare(0, rootName.size() + 1, rootName + "/") != 0) return nullptr;
    Json* at = &tree;
    std::string_view rest = std::string_view(path).substr(rootName.size() + 1);
    // For "Bus1/Body/Door" the rest is "Body/Door", then "Door", then empty, and the object
    // reached is the answer. A missing child makes the pointer null and ends the walk.
    while (at && !rest.empty()) {
      auto slash = rest.find('/');
      at = childNamed(*at, rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return at;
  }

  /// Applies one override to an object of a prefab's tree.
  bool patch(Json& o, const Json& p, const std::string& file, const std::string& path,
             const std::string& prefab) {
    if (!p.is_object()) {
      error(file, path, "an override is an object");
      return false;
    }
    bool ok = true;
    auto fail = [&](const std::string& message) {
      error(file, path, message);
      ok = false;
    };
    static const char* const kPatchEntries[] = {"fields", "removeComponents", "addComponents",
                                                "removeChildren", "addChildren"};
    for (auto it = p.begin(); it != p.end(); ++it)
      if (isObjectEntry(it.key()))
        o[it.key()] = it.value();
      else if (std::find(std::begin(kPatchEntries), std::end(kPatchEntries), it.key()) ==
               std::end(kPatchEntries))
        fail("unknown entry \"" + it.key() + "\" in an override");

    // Asking for the components gives an object without a list an empty one, so the code below can
    // search and append alike.
    auto components = [&]() -> Json& {
      Json& c = o["components"];
      if (!c.is_array()) c = Json::array();
      return c;
    };
    // A component is an object with a single key, its class name. If a class occurs twice, the
    // first is the one found.
    auto component = [&](const std::string& cls) -> Json* {
      for (auto& c : components())
        if (c.is_object() && c.size() == 1 && c.begin().key() == cls) return &c;
      return nullptr;
    };
    // Runs a step for each item of a list entry. An absent entry does nothing, and a failing item
    // does not keep the later ones from being tried.
    auto list = [&](const char* key, auto&& each) {
      if (!p.contains(key)) return;
      if (!p[key].is_array()) return fail(std::string("\"") + key + "\" must be a list");
      for (const auto& item : p[key]) each(item);
    };

    // From here the steps run in a fixed order, whatever the order in the file. Fields therefore
    // reach only components the prefab already has, and one override can remove a component and
    // add its replacement.
    if (p.contains("fields")) {
      const Json& fields = p["fields"];
      if (!fields.is_object()) {
        fail("\"fields\" is an object of component classes");
      } else {
        for (auto it = fields.begin(); it != fields.end(); ++it) {
          Json* c = component(it.key());
          if (!c)
            fail("no component \"" + it.key() + "\" to override in prefab \"" + prefab + "\"");
          else if (!it.value().is_object() || !c->begin().value().is_object())
            fail("the fields of \"" + it.key() + "\" are a JSON object");
          else
            for (auto f = it.value().begin(); f != it.value().end(); ++f)
              c->begin().value()[f.key()] = f.value();
        }
      }
    }
    list("removeComponents", [&](const Json& cls) {
      Json* c = cls.is_string() ? component(cls.get<std::string>()) : nullptr;
      if (!c) return fail("no component " + cls.dump() + " to remove in prefab \"" + prefab + "\"");
      Json& all = components();
      // The index is found by address, since the pointer is to an element of this very array.
      // Erasing shifts the elements after it, so the loop must end there.
      for (std::size_t i = 0; i < all.size(); ++i)
        if (&all[i] == c) return all.erase(i);
    });
    list("addComponents", [&](const Json& c) { components().push_back(c); });
    list("removeChildren", [&](const Json& name) {
      Json* kid = name.is_string() ? childNamed(o, name.get<std::string>()) : nullptr;
      if (!kid) return fail("no child " + name.dump() + " to remove in prefab \"" + prefab + "\"");
      Json& kids = o["children"];
      for (std::size_t i = 0; i < kids.size(); ++i)
        if (&kids[i] == kid) return kids.erase(i);
    });
    list("addChildren", [&](const Json& kid) {
      Json added = expandObject(kid, file, path, path + " > addChildren");
      // The refusal is already in the error list; the object goes on without this child.
      if (added.is_null()) return;
      // Marks a plain child with the file that holds the override, as the prefab's file does not
      // contain it. A child that came from a prefab keeps its own mark.
      if (added.is_object() && !added.contains("$file")) added["$file"] = file;
      Json& kids = o["children"];
      if (!kids.is_array()) kids = Json::array();
      kids.push_back(std::move(added));
    });
    return ok;
  }

  // Gives the parsed prefab, or null after reporting why not. Failed reads are stored too, so each
  // further use reports the same error without going back to the disk. A name not seen before is
  // read even when reread is off.
  const Json* read(const std::string& prefab, const std::string& file, const std::string& at) {
    auto it = library_.read_.find(prefab);
    if (it == library_.read_.end() || (reread_ && !rereadDone_.count(prefab))) {
      PrefabLibrary::Read r;
      if (library_.folder_.empty())
        r.error = "prefabs are not available here";
      else if (!std::filesystem::is_regular_file(library_.file(prefab)))
        r.error = "no such file";
      else if (SceneLoader::readText(library_.file(prefab), r.text, r.error))
        SceneLoader::parse(r.text, library_.file(prefab), r.doc, r.error);
      it = library_.read_.insert_or_assign(prefab, std::move(r)).first;
      rereadDone_.insert(prefab);
    }
    if (!it->second.error.empty()) {
      error(file, at,
            "prefab \"" + prefab + "\" (" + library_.file(prefab).string() + "): " + it->second.error);
      return nullptr;
    }
    if (!it->second.doc.is_object()) {
      error(library_.file(prefab).string(), "top level",
            "a prefab file is a JSON object with one \"object\"");
      return nullptr;
    }
    return &it->second.doc;
  }

  // Gathers a prefab's assets by kind and name. Two prefabs may define the same asset if the
  // definitions are equal, which also lets one prefab be used many times; if they differ, the
  // first is kept and the error names the file it came from.
  void addAssets(const Json& assets, const std::string& prefabFile) {
    if (!assets.is_object()) {
      error(prefabFile, "assets", "\"assets\" must be an object of asset kinds");
      return;
    }
    for (auto& [kind, named] : assets.items()) {
      if (!named.is_object()) {
        error(prefabFile, "assets." + kind, "must be an object of named assets");
        continue;
      }
      for (auto& [name, asset] : named.items()) {
        Json& into = assets_[kind];
        std::string key = kind + "." + name;
        if (sceneAssets_.contains(kind) && sceneAssets_[kind].is_object() &&
            sceneAssets_[kind].contains(name))
          continue;  // the scene's own definition wins
        if (into.contains(name) && into[name] != asset)
          error(prefabFile, "assets." + key, "defined differently in " + assetFrom_[key]);
        else if (!into.contains(name)) {
          into[name] = asset;
          assetFrom_[key] = prefabFile;
        }
      }
    }
  }

  PrefabLibrary& library_;
  bool reread_;
  std::vector<std::string>& errors_;
  std::vector<std::string> stack_;
  Json sceneAssets_ = Json::object();
  Json assets_ = Json::object();
  // Maps "kind.name" to the prefab file that first defined the asset, for the message about
  // differing definitions.
  std::map<std::string, std::string> assetFrom_;
  // Prefabs already read from disk in this expansion; keeps reread from loading a file again at
  // every use.
  std::set<std::string> rereadDone_;
};

// Compares the whole text, not file times. A prefab whose last read failed counts as changed, so
// the answer stays false until a new read succeeds; with nothing read yet it is true.
bool PrefabLibrary::unchangedOnDisk() const {
  for (const auto& [name, r] : read_) {
    std::string text, error;
    if (!r.error.empty() || !SceneLoader::readText(file(name), text, error) || text != r.text) return false;
  }
  return true;
}

// The copies stay in read_ after the call, so a later call without reread works from the same text
// even if the files have changed since.
Json PrefabLibrary::expand(const Json& doc, const std::string& fileName, bool reread,
                           std::vector<std::string>& errors) {
  return Expansion(*this, reread, errors).run(doc, fileName);
}

}  // namespace bus::engine
