/*
 * Checks how buses and tagged parts get their paint, in a scene built from JSON. Pickers store a
 * colour number in the key-value store and recolour what is on show; loaders on a newly started
 * bus read that number back and colour their material. Materials belong to the scene's assets and
 * outlive a destroyed bus, so a test that wants to see the loader at work has to reset the
 * material first. The remaining tests cover parts found by tag and livery components that must
 * leave the scene and the store alone.
 */
#include <gtest/gtest.h>

#include "garage/ColorLoader.h"
#include "garage/ColorPickercpk.h"
#include "garage/GarageTestSupport.h"
#include "garage/NeonColorLoader.h"
#include "garage/NeonColorPicker.h"
#include "garage/color.h"
#include "platform/ReflectJson.h"
#include "platform/render/MeshRenderer.h"

namespace bus {
namespace {

using test::callOp;
using test::componentAt;
using test::link;

Json colours(int n, float base) {
  Json list = Json::array();
  // The green channel encodes the index and the red one the list, so a wrong colour tells which
  // was mixed up: number 3 of the body list is (0.1, 0.3, 0.5).
  for (int k = 0; k < n; ++k) list.push_back({base, k / 10.0f, 0.5f});
  return list;
}

// Computes green with the same expression as colours(), so the floats can be compared for
// equality.
Rgba colourAt(float base, int k) { return {base, k / 10.0f, 0.5f, 1}; }

/// Buses 0 and 1 with body and neon loaders, the pickers, and two parts tagged "Rim".
Json paintDoc(bool withNeonTag = true) {
  Json templates = Json::array();
  for (int v = 0; v < 2; ++v) {
    // CarID is given as text; the loader of bus 1 reads CarColor1 or NeonColor1.
    std::string n = std::to_string(v);
    templates.push_back(
        {{"name", "Bus" + n},
         {"tag", "Player"},
         {"children",
          {{{"name", "Body"},
            {"components",
             {{{"MeshRenderer", {{"materials", {"Body" + n}}}}},
              {{"ColorLoader", {{"Colors", colours(10, 0.1f)}, {"mat", "Body" + n}, {"CarID", n}}}}}}},
           {{"name", "Neon"},
            {"tag", withNeonTag ? "Neon" : "Untagged"},
            {"components",
             {{{"NeonColorLoader",
                {{"Colors", colours(10, 0.9f)}, {"mat", "Neon" + n}, {"CarID", n}}}}}}}}}});
  }
  // The three rims differ in name and active flag but share the tag and the name of their
  // material.
  Json part = {{"tag", "Rim"}, {"components", {{{"MeshRenderer", {{"materials", {"Rim"}}}}}}}};
  Json rimA = part, rimB = part, later = part;
  rimA["name"] = "RimA";
  rimB["name"] = "RimB";
  later["name"] = "RimLater";
  // Hidden at first, so a search by tag at start misses this one.
  later["active"] = false;
  // The colour number chooses the field: 1 is red, 2 green and 15 blue; the other numbers are left
  // out here.
  Json picker = {
      {"tag", "Rim"}, {"setint", "RimColor"}, {"c1", {1, 0, 0}}, {"c2", {0, 1, 0}}, {"c15", {0, 0, 1}}};
  return {{"assets",
           {{"materials",
             {{"Body0", Json::object()},
              {"Body1", Json::object()},
              {"Neon0", Json::object()},
              {"Neon1", Json::object()},
              {"Rim", Json::object()}}}}},
          {"templates", templates},
          {"objects",
           {{{"name", "Paint"},
             {"components",
              {{{"ColorPickercpk", {{"Colors", colours(10, 0.1f)}}}},
               {{"NeonColorPicker", {{"Colors", colours(10, 0.9f)}}}},
               {{"color", picker}}}}},
            rimA,
            rimB,
            later}}};
}

struct Paint {
  test::TestScene t;
  explicit Paint(bool withNeonTag = true) { t.load(paintDoc(withNeonTag)); }
  // Returns after one step, so the loaders have already run. Colour keys must therefore be stored
  // before the call.
  GameObject& show(int v) {
    GameObject& bus = t.scene().instantiate(*t.scene().findTemplate("Bus" + std::to_string(v)));
    t.step();
    return bus;
  }
  Rgba body(GameObject& bus) {
    return bus.transform().find("Body")->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->color();
  }
  Rgba neon(GameObject& bus) {
    // Read through the loader, because the Neon object has no renderer.
    return bus.transform().find("Neon")->gameObject().getComponent<NeonColorLoader>()->mat->color();
  }
  Rgba part(const char* name) {
    return test::objectAt(t, name)->getComponent<MeshRenderer>()->material()->color();
  }
  /// The body or neon material of bus v, as its loader names it.
  std::shared_ptr<Material> material(int v, bool neon) {
    // Asks the template, which is still there after a bus on show has been destroyed. Its loader
    // names the same material as the loaders of its copies.
    GameObject* bus = t.scene().findTemplate("Bus" + std::to_string(v));
    GameObject& part = bus->transform().find(neon ? "Neon" : "Body")->gameObject();
    return neon ? part.getComponent<NeonColorLoader>()->mat : part.getComponent<ColorLoader>()->mat;
  }
  SceneComponent& picker(const char* cls) { return *componentAt(t, "Paint", cls); }
};

TEST(Paint, LoadersApplyTheStoredColours) {
  Paint p;
  p.t.store().setInt("CarColor0", 0);
  p.t.store().setInt("CarColor1", 3);
  GameObject& bus0 = p.show(0);
  EXPECT_EQ(p.body(bus0), colourAt(0.1f, 0));
  EXPECT_EQ(p.neon(bus0), colourAt(0.9f, 0));  // no key: colour 0
  p.t.scene().destroyImmediate(bus0);
  GameObject& bus1 = p.show(1);
  // Each bus has a key of its own, so the 0 stored for bus 0 does not matter here.
  EXPECT_EQ(p.body(bus1), colourAt(0.1f, 3));
}

TEST(Paint, PickersShowAtOnceButLoadersApplyOnlyTheFirstEight) {
  for (const char* cls : {"ColorPickercpk", "NeonColorPicker"}) {
    SCOPED_TRACE(cls);
    bool neon = std::string(cls) == "NeonColorPicker";
    // Both numbers exist in the pickers' ten colours, but 7 is the last one the loaders apply.
    for (int id : {7, 9}) {
      Paint p;
      // The pickers take the bus number from this key and so write CarColor1 or NeonColor1.
      p.t.store().setInt("CarID", 1);
      GameObject& bus = p.show(1);
      ASSERT_TRUE(callOp(p.picker(cls), "SetColor", {id}));
      EXPECT_EQ(p.t.store().getInt((neon ? "NeonColor1" : "CarColor1")), id);
      Rgba expected = colourAt(neon ? 0.9f : 0.1f, id);
      EXPECT_EQ(neon ? p.neon(bus) : p.body(bus), expected);

      // A fresh start of the bus, on a material reset to white.
      p.t.scene().destroyImmediate(bus);
      // Without the reset the picker's paint would still be on the material and the loader would
      // seem to have applied colour 9 too.
      p.material(1, neon)->setColor(Rgba::white());
      GameObject& again = p.show(1);
      // Colour 7 comes back from the store, while for 9 the material stays white.
      EXPECT_EQ(neon ? p.neon(again) : p.body(again), id < 8 ? expected : Rgba::white()) << id;
    }
  }
}

TEST(Paint, NeonChoiceWithoutANeonObjectIsStillStored) {
  // The Neon object exists but is tagged "Untagged", so a picker that searches by tag finds
  // nothing to recolour.
  Paint p(false);
  p.t.store().setInt("CarID", 0);
  GameObject& bus = p.show(0);
  Rgba before = p.neon(bus);
  p.t.scene().findObjectOfType<NeonColorPicker>()->SetColor(4);
  EXPECT_EQ(p.t.store().getInt("NeonColor0"), 4);
  EXPECT_EQ(p.neon(bus), before);
}

TEST(Paint, TaggedPartsFollowTheChosenColourNumber) {
  Paint p;
  p.t.step();
  color& picker = *p.t.scene().findObjectOfType<color>();
  // Number 2 selects c2, which is green.
  picker.colorrims(2);
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("RimColor"), 2);
  EXPECT_EQ(p.part("RimA"), (Rgba{0, 1, 0}));
  // The hidden RimLater is not among the parts collected so far.
  EXPECT_EQ(picker.mesh.size(), 2u);
  // A part that appears later takes the colour within a frame.
  test::objectAt(p.t, "RimLater")->setActive(true);
  p.t.step();
  EXPECT_EQ(p.part("RimLater"), (Rgba{0, 1, 0}));

  // 0 stops the repainting: the parts keep their last colour.
  picker.colorrims(0);
  p.t.step();
  // White is put on by hand, so any repainting in the next frame would be noticed.
  p.t.scene().find("RimB")->getComponent<MeshRenderer>()->material()->setColor(Rgba::white());
  p.t.step();
  EXPECT_EQ(p.part("RimB"), Rgba::white());
  EXPECT_EQ(p.t.store().getInt("RimColor"), 0);

  // The number 16 is stored like the others, yet no part is painted with it, and RimB keeps the
  // white from above.
  picker.colorrims(16);
  p.t.step();
  EXPECT_EQ(p.t.store().getInt("RimColor"), 16);
  EXPECT_EQ(p.part("RimB"), Rgba::white());
}

TEST(Paint, ColorapplyPaintsOnceWithTheStoredNumber) {
  test::TestScene t;
  t.store().setInt("RimColor", 15);
  Json doc = paintDoc();
  // Replaces the pickers altogether, so that no color component keeps repainting the parts.
  doc["objects"][0]["components"] = {
      {{"colorapply", {{"tag", "Rim"}, {"getint", "RimColor"}, {"c15", {0, 0, 1}}}}}};
  t.load(doc);
  t.step();
  EXPECT_EQ(test::objectAt(t, "RimA")->getComponent<MeshRenderer>()->material()->color(), (Rgba{0, 0, 1}));
  // Unlike with the color component above, a part that appears after the start is left alone.
  test::objectAt(t, "RimLater")->setActive(true);
  t.step();
  EXPECT_EQ(test::objectAt(t, "RimLater")->getComponent<MeshRenderer>()->sharedMaterial()->color(),
            Rgba::white());
}

TEST(Paint, InertLiveryComponentsChangeNothing) {
  test::TestScene t;
  Json comps = Json::array();
  for (const char* cls : {"applyliverysr2", "selectliverysr2", "kepetapply", "rimsapply", "runningtextapply",
                          "stroboapply", "tvselect", "kepetload", "rimsload", "runningtextload", "stroboload",
                          "loadtv", "wingapply", "wingload", "Tspoiler", "Tspoilerselection"})
    comps.push_back({{cls, Json::object()}});
  t.store().setInt("CarID", 1);
  t.load({{"objects",
           {{{"name", "Liveries"}, {"components", comps}},
            {{"name", "Part"}, {"components", {{{"MeshRenderer", Json::object()}}}}}}}});
  t.step();
  GameObject& o = *t.scene().find("Liveries");
  // Each registered operation is called by way of the class information and without arguments; it
  // must accept the call.
  for (const auto& c : o.components())
    for (const OperationInfo& op : c->classInfo()->operations) EXPECT_TRUE(op.invoke(*c, {})) << op.name;
  t.step();
  // The one entry is the CarID stored above, so neither starting the components nor calling them
  // has written anything.
  EXPECT_EQ(t.store().entries().size(), 1u);
  EXPECT_TRUE(t.scene().find("Part")->activeSelf());
}

}  // namespace
}  // namespace bus
