// Finding objects, references, templates, destroying and scene loads.
#include <gtest/gtest.h>

#include "platform/Reflect.h"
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
  EXPECT_EQ(t.scene().find("Door/Bus"), nullptr);
  EXPECT_EQ(t.scene().findWithTag("Player"), &bus);
  bus.setName("Coach");
  EXPECT_EQ(t.scene().find("Bus"), nullptr);
  EXPECT_EQ(t.scene().find("Coach/Door"), &door);
  bus.setActive(false);
  EXPECT_EQ(t.scene().find("Coach"), nullptr);
  EXPECT_EQ(t.scene().find("Coach/Door"), nullptr) << "children of an inactive object are inactive";
  EXPECT_EQ(t.scene().findWithTag("Player"), nullptr);
  EXPECT_TRUE(t.scene().findAllWithTag("Player").empty());
  GameObject& second = t.object("Coach");
  second.setTag("Player");
  EXPECT_EQ(t.scene().find("Coach"), &second);
  EXPECT_EQ(t.scene().findWithTag("Player"), &second);
}

class Holder : public SceneComponent {
 public:
  Ref<GameObject> target;
  Ref<Transform> wheel;
  Ref<Holder> peer;
  int value = 0;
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

const Registry& holderRegistry() {
  static const Registry r = [] {
    Registry reg;
    reg.add<Holder>("Holder");
    return reg;
  }();
  return r;
}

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
  EXPECT_FALSE(toBTransform);
  EXPECT_EQ(t.scene().find("B"), nullptr);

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
  t.scene().destroy(a, 1.0f);
  t.step(59);
  EXPECT_TRUE(r);
  t.step(2);
  EXPECT_FALSE(r);
}

TEST(SceneModel, InstantiateCopiesFieldsAndPointsInnerRefsAtTheCopy) {
  test::TestScene t(&holderRegistry());
  GameObject& outside = t.object("Outside");
  GameObject& proto = t.scene().createTemplate("Bus");
  GameObject& wheel = t.scene().createTemplate("Wheel", &proto.transform());
  auto& h = proto.addComponent<Holder>();
  auto& inner = wheel.addComponent<Holder>();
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
  EXPECT_EQ(&ch->wheel->gameObject(),
            copy.transform().child(0) ? &copy.transform().child(0)->gameObject() : nullptr);
  EXPECT_EQ(ch->peer.get(), copy.transform().child(0)->gameObject().getComponent<Holder>());
  EXPECT_EQ(copy.transform().position(), (Vec3{1, 2, 3}));
  t.step();
  EXPECT_EQ(ch->begun, 1) << "onBegin before the first frame";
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
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_LT(ids[i - 1], ids[i]) << "entry " << i;
}

TEST(SceneModel, SceneLoadKeepsPersistentObjectsOnly) {
  test::TestScene t;
  t.load(Json::parse(R"({"objects": [{"name": "Keeper"}, {"name": "Other"}]})"), "First");
  GameObject* keeper = t.scene().find("Keeper");
  ASSERT_NE(keeper, nullptr);
  t.runtime().keepAcrossLoads(*keeper);
  Ref<GameObject> other(t.scene().find("Other"));
  t.load(Json::parse(R"({"objects": [{"name": "New"}]})"), "Second");
  EXPECT_EQ(t.runtime().activeSceneName(), "Second");
  EXPECT_EQ(t.scene().find("Keeper"), keeper);
  EXPECT_FALSE(other);
  EXPECT_NE(t.scene().find("New"), nullptr);
}

TEST(SceneModel, AsyncLoadSwitchesOnALaterFrame) {
  test::TestScene t;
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
    auto op = t.runtime().loadSceneAsync(name);
    t.step(3);
    EXPECT_FALSE(op->isDone) << name;
    EXPECT_TRUE(t.log().contains("not a plain scene name")) << name;
  }
}

}  // namespace
}  // namespace bus
