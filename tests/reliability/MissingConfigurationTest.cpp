// Every component class a scene file can name, configured with nothing: its defaults, its references
// empty, its lists empty or holding an empty entry; run for a while, then every operation pressed with
// edge arguments. Failures are silent: none of it may crash or trip the sanitizers.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "support/TestScene.h"
#include "platform/ReflectJson.h"

namespace bus::test {
namespace {

/// The fields of `cls` set to "missing" in the given way, as a scene file would write them.
Json missing(const ClassInfo& cls, bool entries) {
  Json fields = Json::object();
  for (const auto& f : cls.fields) {
    if (f.type.starts_with("ref<"))
      fields[f.name] = nullptr;
    else if (f.type.starts_with("list<"))
      fields[f.name] = entries && f.type.starts_with("list<ref<") ? Json::array({nullptr}) : Json::array();
  }
  return fields;
}

/// Round `round` of edge arguments for an operation: zeros, negatives, extremes, non-numbers, empty
/// strings and bytes that are not text, no object and the subject itself.
std::vector<OpArg> edgeArgs(const OperationInfo& op, int round, GameObject& subject) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<OpArg> args;
  for (const auto& type : op.argTypes) {
    const int r = round % 5;
    if (type == "int") {
      const int ints[] = {0, -1, INT_MAX, INT_MIN, 0};
      if (r == 4)
        args.emplace_back(3e38f);  // as a slider sends it
      else
        args.emplace_back(ints[r]);
    } else if (type == "float") {
      const float floats[] = {0, -1, 3e38f, -inf, nan};
      args.emplace_back(floats[r]);
    } else if (type == "bool") {
      args.emplace_back(r % 2 == 0);
    } else if (type == "string") {
      const char* strings[] = {"", "\xff\xfe", "x/../..", "", "Nowhere"};
      args.emplace_back(std::string(strings[r]));
    } else {
      args.emplace_back(Ref<GameObject>(r % 2 == 0 ? nullptr : &subject));
    }
  }
  return args;
}

TEST(MissingConfiguration, EveryClassRunsAndTakesEveryPressWithNothingConfigured) {
  constexpr int kRounds = 5;
  for (const ClassInfo* cls : gameRegistry().classes()) {
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE(cls->name + (variant == 0   ? " with defaults"
                                : variant == 1 ? " empty"
                                               : " with empty entries"));
      TestScene t;
      Json fields = variant == 0 ? Json::object() : missing(*cls, variant == 2);
      Json doc = {{"objects", Json::array({{{"name", "Subject"},
                                            {"components", Json::array({{{cls->name, fields}}})}}})}};
      if (!t.runtime().loadSceneDocument(doc, "missing.json")) {
        // Refusing is fine for an empty entry, and must say why; defaults and empties must load.
        EXPECT_EQ(variant, 2) << "refused";
        EXPECT_TRUE(t.log().contains("missing.json"));
        continue;
      }
      t.step(20);
      for (const auto& op : cls->operations) {
        for (int round = 0; round < kRounds; ++round) {
          GameObject* subject = t.scene().find("Subject");
          if (!subject) break;  // an operation may load another scene or destroy it
          for (const auto& c : subject->components()) {
            if (c->destroyed() || c->classInfo() != cls) continue;
            op.invoke(*c, edgeArgs(op, round, *subject));
            break;
          }
          t.step(1);
        }
      }
      t.step(5);
    }
  }
}

}  // namespace
}  // namespace bus::test
