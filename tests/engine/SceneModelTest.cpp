// Finding objects, references, templates, destroying and scene loads.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Reflect.h"
#include "platform/ReflectJson.h"
#include "platform/Time.h"
#include "support/TestScene.h"

namespace bus {
namespace {

TEST(SceneModel, FindsOnlyActiveObjectsByNameTagPathAndType) {
  test::TestScene t;
  GameObject& bus = t.object("Bus");
  bus.setTag("Player");
  GameObject& door = t.object("Door", &bus);
  EXPECT_EQ(t.scene().find("Bus"), &bus);
  EXPECT_EQ(t.scene().find("Bus/Door"), &door);
  // A path is read from the root down, so the same two names in the other order match nothing.
  EXPECT_EQ(t.scene().find("Door/Bus"), nullptr);
  EXPECT_EQ(t.scene().findWithTag("Player"), &bus);
  // Lookups follow the current name: the old one stops matching at once, and the door is found
  // under the new path without being touched itself.
  bus.setName("Coach");
  EXPECT_EQ(t.scene().find("Bus"), nullptr);
  EXPECT_EQ(t.scene().find("Coach/Door"), &door);
  bus.setActive(false);
  EXPECT_EQ(t.scene().find("Coach"), nullptr);
  EXPECT_EQ(t.scene().find("Coach/Door"), nullptr) << "children of an inactive object are inactive";
  EXPECT_EQ(t.scene().findWithTag("Player"), nullptr);
  EXPECT_TRUE(t.scene().findAllWithTag("Player").empty());
  // Takes the name and tag of the inactive object. The older one must not hide it, so a search has
  // to go on past inactive matches and not stop at the first.
  GameObject& second = t.object("Coach");
  second.setTag("Player");
  EXPECT_EQ(t.scene().find("Coach"), &second);
  EXPECT_EQ(t.scene().findWithTag("Player"), &second);
}

// Has a reference of each kind the tests need (object, transform, component) and counts its own
// life-cycle calls. The references are described fields, which is what lets instantiate() find
// them and point them at the copy.
class Holder : public SceneComponent {
 public:
  Ref<GameObject> target;
  Ref<Transform> wheel;
  Ref<Holder> peer;
  int value = 0;
  // Not described, so these are no fields of a scene file or a copy; each instance counts its own
  // calls from 0.
  int created = 0, begun = 0;
  void onCreate() override { ++created; }
  void onBegin() override { ++begun; }
  static void describe(ClassBuilder<Holder>& c) {
    c.field("target", &Holder::target)
        .field("wheel", &Holder::wheel)
        .field("peer", &Holder::peer)
        .field("value", &Holder::value);
  }
};

// Same pattern as a static in any function: built once, on first use, and alive for as long as a
// scene may hold its address.
const Registry& holderRegistry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Holder>("Holder");
    return reg;
  }();
  return r;
}

// Follows the two ways to destroy: destroy() leaves the target usable until the frame ends,
// destroyImmediate() empties the references before it returns.
TEST(SceneModel, RefsEmptyOnceTheTargetIsGone) {
  test::TestScene t(&holderRegistry());
  GameObject& a = t.object("A");
  GameObject& b = t.object("B");
  auto& h = a.addComponent<Holder>();
  Ref<GameObject> toA(a), toB(b);
  Ref<Transform> toBTransform(&b.transform());
  Ref<Holder> toHolder(h);

  t.scene().destroy(b);
  EXPECT_TRUE(toB) << "a deferred destroy waits for the end of the frame";
  t.step();
  EXPECT_FALSE(toB);
  // Only the object was destroyed, but its transform goes with it, so a reference to the transform
  // must empty as well.
  EXPECT_FALSE(toBTransform);
  EXPECT_EQ(t.scene().find("B"), nullptr);

  // Destroying a component takes it off its object and leaves the object alive, as the check on
  // toA shows.
  t.scene().destroyImmediate(h);
  EXPECT_FALSE(toHolder);
  EXPECT_EQ(a.getComponent<Holder>(), nullptr);
  EXPECT_TRUE(toA);
  t.scene().destroyImmediate(a);
  EXPECT_FALSE(toA);
  t.step();  // frees the memory; the Refs stay empty
  EXPECT_FALSE(toA);
}

TEST(SceneModel, DestroyWithDelayWaitsScaledSeconds) {
  test::TestScene t;
  GameObject& a = t.object("A");
  Ref<GameObject> r(a);
  // A step is 1/60 second. After 59 steps 0.98 seconds have passed and the object is still there;
  // after 61 it is 1.02 and it must be gone. Skipping the exact 60th frame keeps rounding in the
  // summed time from deciding the result.
  t.scene().destroy(a, 1.0f);
  t.step(59);
  EXPECT_TRUE(r);
  t.step(2);
  EXPECT_FALSE(r);
}

TEST(SceneModel, InstantiateCopiesFieldsAndPointsInnerRefsAtTheCopy) {
  test::TestScene t(&holderRegistry());
  GameObject& outside = t.object("Outside");
  // Templates are kept apart from the scene's objects: find() does not see them and their
  // components get no onCreate.
  GameObject& proto = t.scene().createTemplate("Bus");
  GameObject& wheel = t.scene().createTemplate("Wheel", &proto.transform());
  auto& h = proto.addComponent<Holder>();
  auto& inner = wheel.addComponent<Holder>();
  // One reference leaves the template and two stay within it, to its child's transform and to a
  // component on that child. Copying has to treat the two kinds differently.
  h.target = &outside;
  h.wheel = &wheel.transform();
  h.peer = &inner;
  h.value = 7;
  EXPECT_EQ(h.created, 0) << "templates never run";
  EXPECT_EQ(t.scene().find("Bus"), nullptr);

  GameObject& copy = t.scene().instantiate(proto, Vec3{1, 2, 3}, Quat::identity());
  auto* ch = copy.getComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(copy.name(), "Bus(Clone)");
  EXPECT_EQ(ch->created, 1) << "onCreate at once";
  EXPECT_EQ(ch->begun, 0);
  EXPECT_EQ(ch->value, 7);
  EXPECT_EQ(ch->target.get(), &outside) << "refs outside the copy are kept";
  ASSERT_NE(ch->wheel.get(), nullptr);
  // Compared by address: the copy's reference must lead to the copy's own first child. Had it been
  // copied as it was, every instance would turn the template's wheel.
  EXPECT_EQ(&ch->wheel->gameObject(),
            copy.transform().child(0) ? &copy.transform().child(0)->gameObject() : nullptr);
  EXPECT_EQ(ch->peer.get(), copy.transform().child(0)->gameObject().getComponent<Holder>());
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
  t.step();
  EXPECT_EQ(ch->begun, 1) << "onBegin before the first frame";
}

// The world pose walked from the locals, link by link, as a transform without any kept pose would.
struct Walked {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
// Recursion ends at the root, where local and world are the same. Going down, rotations multiply
// with the parent on the left and scales multiply axis by axis; swapping the rotation order would
// give a different turn. The position goes through the parent's transformPoint, which is why the
// test below checks the parents before their children.
Walked walk(const Transform& t) {
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Walked p = walk(*t.parent());
  return {t.parent()->transformPoint(t.localPosition()), p.rotation * t.localRotation(),
          Vec3::Scale(p.scale, t.localScale())};
}

TEST(SceneModel, AKeptWorldPoseFollowsEveryMoveAboveIt) {
  struct Case {
    const char* what;
    // Each move gets all four objects and uses the one or two it needs, so that the table can hold
    // them under one type.
    std::function<void(GameObject& root, GameObject& mid, GameObject& leaf, GameObject& other)> move;
  };
  const Case cases[] = {
      {"root moved",
       [](auto& r, auto&, auto&, auto&) {
         r.transform().setPosition({4, 0, -2});
       }},
      {"root turned",
       [](auto& r, auto&, auto&, auto&) {
         r.transform().setLocalEulerAngles({0, 90, 0});
       }},
      {"root scaled",
       [](auto& r, auto&, auto&, auto&) {
         r.transform().setLocalScale({2, 1, 3});
       }},
      {"middle turned in the world",
       [](auto&, auto& m, auto&, auto&) { m.transform().setRotation(Quat::Euler(30, 0, 10)); }},
      {"middle turned to look",
       [](auto&, auto& m, auto&, auto&) {
         m.transform().lookAt({10, 5, 0});
       }},
      {"middle re-parented",
       [](auto&, auto& m, auto&, auto& o) { m.transform().setParent(&o.transform(), false); }},
      {"leaf re-parented keeping its pose",
       [](auto&, auto&, auto& l, auto& o) { l.transform().setParent(&o.transform(), true); }},
      {"middle unparented", [](auto&, auto& m, auto&, auto&) { m.transform().setParent(nullptr, false); }},
  };
  // Each case starts from the same poses in a new scene, so one move does not add to the next.
  for (const Case& c : cases) {
    test::TestScene t;
    GameObject& root = t.object("Root");
    GameObject& mid = t.object("Mid", &root);
    GameObject& leaf = t.object("Leaf", &mid);
    GameObject& other = t.object("Other");
    root.transform().setPosition({1, 2, 3});
    root.transform().setLocalEulerAngles({0, 30, 0});
    mid.transform().setLocalPosition({0, 1, 5});
    mid.transform().setLocalScale({1, 2, 1});
    leaf.transform().setLocalPosition({2, 0, 1});
    leaf.transform().setLocalEulerAngles({10, 0, 0});
    other.transform().setPosition({-3, 0, 7});
    other.transform().setLocalEulerAngles({0, -45, 0});
    // Reading a position makes the transform work out its world pose before the move. Without this
    // read the pose would first be computed afterwards, and a change that failed to reach the
    // children would go unnoticed.
    for (GameObject* o : {&root, &mid, &leaf, &other}) o->transform().position();  // keep every pose
    c.move(root, mid, leaf, other);
    // Other is left out because no case moves it; it serves as a new parent.
    for (GameObject* o : {&root, &mid, &leaf}) {
      Walked w = walk(o->transform());
      EXPECT_EQ(o->transform().position(), w.position) << c.what << ": " << o->name();
      EXPECT_EQ(o->transform().rotation(), w.rotation) << c.what << ": " << o->name();
      EXPECT_EQ(o->transform().lossyScale(), w.scale) << c.what << ": " << o->name();
    }
  }
}

TEST(SceneModel, ACopyFollowsTheParentItWasPlacedUnder) {
  test::TestScene t;
  GameObject& proto = t.scene().createTemplate("Bus");
  GameObject& seat = t.scene().createTemplate("Seat", &proto.transform());
  seat.transform().setLocalPosition({0, 1, 2});
  GameObject& holder = t.object("Holder");
  holder.transform().setPosition({10, 0, 0});
  GameObject& copy = t.scene().instantiate(proto, &holder.transform());
  Transform* copied = copy.transform().child(0);
  ASSERT_NE(copied, nullptr);
  // This read also settles the child's world pose while the holder is at x 10. The move below must
  // then replace it: 20 + 0 = 20, with the local y 1 and z 2 unchanged.
  EXPECT_EQ(copied->position(), (Vec3{10, 1, 2}));
  holder.transform().setPosition({20, 0, 0});
  EXPECT_EQ(copied->position(), (Vec3{20, 1, 2}));
}

TEST(SceneModel, InstanceIdsAreUniqueInTheRuntimeAndRiseInCreationOrder) {
  test::TestScene t(&holderRegistry());
  t.load(Json::parse(R"({"templates": [{"name": "Proto", "components": [{"Holder": {}}]}],
                         "objects": [{"name": "A", "components": [{"Holder": {}}, {"Holder": {}}]}]})"),
         "First");
  GameObject& a = *t.scene().find("A");
  const auto& proto = t.scene().findTemplate("Proto")->components();
  GameObject& copy = t.scene().instantiate(*t.scene().findTemplate("Proto"));
  // Objects and components share one numbering.
  std::vector<int> ids = {t.scene().findTemplate("Proto")->instanceId(),
                          proto[0]->instanceId(),
                          a.instanceId(),
                          a.components()[0]->instanceId(),
                          a.components()[1]->instanceId(),
                          copy.instanceId(),
                          copy.components()[0]->instanceId()};
  t.load(Json::parse(R"({"objects": [{"name": "B", "components": [{"Holder": {}}]}]})"), "Second");
  ids.push_back(t.scene().find("B")->components()[0]->instanceId());
  // Each number being strictly below the next also proves that none occurs twice. The last entry
  // comes from the second scene, so a load must not restart the numbering.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << "entry " << i;
}

TEST(SceneModel, SceneLoadKeepsPersistentObjectsOnly) {
  test::TestScene t;
  t.load(Json::parse(R"({"objects": [{"name": "Keeper"}, {"name": "Other"}]})"), "First");
  GameObject* keeper = t.scene().find("Keeper");
  ASSERT_NE(keeper, nullptr);
  t.runtime().keepAcrossLoads(*keeper);
  // Other will be destroyed by the next load, so it is held through a Ref that empties; a plain
  // pointer would dangle. Keeper can be a plain pointer because it survives, at the same address.
  Ref<GameObject> other(t.scene().find("Other"));
  t.load(Json::parse(R"({"objects": [{"name": "New"}]})"), "Second");
  EXPECT_EQ(t.runtime().activeSceneName(), "Second");
  EXPECT_EQ(t.scene().find("Keeper"), keeper);
  EXPECT_FALSE(other);
  EXPECT_NE(t.scene().find("New"), nullptr);
}

TEST(SceneModel, AsyncLoadSwitchesOnALaterFrame) {
  test::TestScene t;
  // The call only queues the load. The active scene stays as it is until the next step, so code
  // that runs later in the same frame still sees the old objects.
  auto op = t.runtime().loadSceneAsync("Start");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(t.runtime().activeSceneName(), "Start");
  t.step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(t.runtime().activeSceneName(), "Start");
}

TEST(SceneModel, SceneNamesCannotLeaveTheSceneFolder) {
  test::TestScene t;
  for (const char* name : {"../secret", "/etc/passwd", "a/b", "", ".hidden"}) {
    // A refused name still returns an operation. It stays undone after several frames, so a caller
    // has to read the log to learn that nothing will come.
    auto op = t.runtime().loadSceneAsync(name);
    t.step(3);
    EXPECT_FALSE(op->isDone) << name;
    EXPECT_TRUE(t.log().contains("not a plain scene name")) << name;
  }
}

}  // namespace
}  // namespace bus
