// The bus the player fitted out in the garage is the bus that drives: the driving scene spawns it with
// the same paint, neon and accessories that the garage shows for the same save.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driving/VehicleController2017.h"
#include "engine/physics/BulletPhysics.h"
#include "garage/AccessoryHolder.h"
#include "garage/ItemType.h"
#include "platform/render/MeshRenderer.h"
#include "platform/widgets/Button.h"
#include "state/StoredKeys.h"
#include "support/TestScene.h"

namespace bus {
namespace {

constexpr int kNone = -1;  // nothing stored under the key

/// What a player sees of a bus: paint, neon, rim colour and the items shown of every kind.
struct Look {
  Rgba body, neon, rims;
  /// Per kind, in the order of the table of kinds: the indices of the items on show.
  std::array<std::vector<int>, kItemTypeCount> shown;
  /// Per kind: how many items the bus can show.
  std::array<int, kItemTypeCount> offered{};
  /// Every item object the holders switch belongs to this bus itself.
  bool ownItems = true;

  bool operator==(const Look&) const = default;
};

std::string shade(const Rgba& c) {
  std::ostringstream os;
  os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
  return os.str();
}

std::ostream& operator<<(std::ostream& os, const Look& l) {
  os << "body " << shade(l.body) << ", neon " << shade(l.neon) << ", rims " << shade(l.rims)
     << (l.ownItems ? "" : ", foreign items");
  for (std::size_t k = 0; k < kItemTypeCount; ++k) {
    os << "; " << kAccessoryKinds[k].holder << " of " << l.offered[k] << ":";
    for (int i : l.shown[k]) os << " " << i;
  }
  return os;
}

Rgba colourOf(const Transform* t) {
  auto* r = t ? t->gameObject().getComponent<MeshRenderer>() : nullptr;
  auto m = r ? r->sharedMaterial() : nullptr;
  return m ? m->color() : Rgba{-1, -1, -1, -1};
}

bool onBus(const GameObject& bus, const GameObject& item) {
  for (const Transform* t = &item.transform(); t; t = t->parent())
    if (&t->gameObject() == &bus) return !item.isTemplate();
  return false;
}

/// The item objects of a holder, one list per item.
template <ItemType K>
std::vector<ObjectList> itemsOf(AccessoryHolder<K>& holder) {
  std::vector<ObjectList> items;
  if constexpr (kindOf(K).grouped()) {
    for (int i = 0; i < kindOf(K).groups; ++i) items.push_back(*holder.slots(i));
  } else {
    for (const Ref<GameObject>& o : *holder.slots(0)) items.push_back({o});
  }
  return items;
}

template <ItemType K>
void readKind(const GameObject& bus, Look& look) {
  auto k = static_cast<std::size_t>(K);
  auto* holder = bus.getComponent<AccessoryHolder<K>>();
  if (!holder) return;
  std::vector<ObjectList> items = itemsOf(*holder);
  look.offered[k] = static_cast<int>(items.size());
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    bool shown = !items[i].empty();
    for (const Ref<GameObject>& o : items[i]) {
      GameObject* g = o.get();
      look.ownItems &= g && onBus(bus, *g);
      shown &= g && g->activeInHierarchy();
    }
    if (shown) look.shown[k].push_back(i);
    // The rim colour as seen on the fitted rims (or on the first set when none is fitted).
    if (K == ItemType::Ring && (shown || i == 0) && !items[i].empty())
      if (GameObject* g = items[i][0].get()) look.rims = colourOf(&g->transform());
  }
}

template <std::size_t... K>
void readKinds(const GameObject& bus, Look& look, std::index_sequence<K...>) {
  (readKind<static_cast<ItemType>(K)>(bus, look), ...);
}

Look lookOf(const GameObject& bus) {
  Look look;
  look.body = colourOf(bus.transform().find("Body"));
  look.neon = colourOf(bus.transform().find("Neon"));
  readKinds(bus, look, std::make_index_sequence<kItemTypeCount>{});
  return look;
}

struct Choices {
  const char* what;
  int bus, body, neon, rimColour;
  /// The fitted item of every kind, in the order of the table of kinds.
  std::array<int, kItemTypeCount> items;
  Rgba expectedBody, expectedNeon;
};

void store(KeyValueStore& s, int bus, int body, int neon, const std::array<int, kItemTypeCount>& items) {
  if (body != kNone) s.setInt(keys::compose(keys::CarColor, bus), body);
  if (neon != kNone) s.setInt(keys::compose(keys::NeonColor, bus), neon);
  for (std::size_t k = 0; k < kItemTypeCount; ++k) {
    if (items[k] == kNone) continue;
    s.setInt(keys::compose(bus, kAccessoryKinds[k].stem, items[k]), keys::kYes);
    s.setInt(keys::compose(bus, kAccessoryKinds[k].selected), items[k]);
  }
}

constexpr int _ = kNone;

// The colours are the garage's lists: body 0 white, 4 green, 5 black, 7 orange; neon 0 cyan, 2 green,
// 3 white, 7 violet. Items in the order of the table of kinds, rims first and dolls last.
// clang-format off
const Choices kCases[] = {
    {"the tour's bus",   1, 4, 2,  0, { 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0.1f, 0.6f, 0.2f}, {0.2f, 1.0f, 0.2f}},
    {"last items",       3, 7, 7, 15, {10, 3, 3, 4, 3, 3, 3, 3, 3, 4}, {1.0f, 0.5f, 0.1f}, {0.7f, 0.0f, 1.0f}},
    {"nothing chosen",   0, _, _,  _, { _, _, _, _, _, _, _, _, _, _}, {0.9f, 0.9f, 0.9f}, {0.0f, 0.9f, 1.0f}},
    {"beyond the lists", 2, 5, 3,  2, {12, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {0.1f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}},
};
// clang-format on

TEST(ChosenBus, DrivesWithThePaintNeonAndAccessoriesTheGarageShows) {
  for (const Choices& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TestScene t;
    KeyValueStore& s = t.store();
    s.setInt(keys::FirstRun, keys::kYes);
    s.setInt(keys::compose(keys::Car, c.bus), keys::kYes);
    s.setInt(keys::CarID, c.bus);
    if (c.rimColour != kNone) s.setInt("RimColor", c.rimColour);
    store(s, c.bus, c.body, c.neon, c.items);
    // Another bus fitted differently: each bus reads its own choices only.
    store(s, (c.bus + 1) % 4, 6, 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());

    ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
    t.step(2);
    GameObject* shownBus = t.scene().findWithTag("Player");
    ASSERT_TRUE(shownBus);
    Look inGarage = lookOf(*shownBus);

    ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
    t.step(2);
    GameObject* driven = t.scene().findWithTag("Player");
    ASSERT_TRUE(driven);
    EXPECT_EQ(driven->name(), "Bus" + std::to_string(c.bus) + "(Clone)");
    Look driving = lookOf(*driven);

    EXPECT_EQ(shade(driving.body), shade(c.expectedBody));
    EXPECT_EQ(shade(driving.neon), shade(c.expectedNeon));
    // The paint covers the whole body, roof and pillars too.
    EXPECT_EQ(shade(colourOf(driven->transform().find("Coachwork/Roof"))), shade(c.expectedBody));
    EXPECT_EQ(shade(colourOf(driven->transform().find("Coachwork/PillarL2"))), shade(c.expectedBody));
    EXPECT_TRUE(driving.ownItems);
    for (std::size_t k = 0; k < kItemTypeCount; ++k) {
      int fitted = c.items[k] == kNone ? 0 : c.items[k];
      std::vector<int> expected;
      if (fitted < driving.offered[k]) expected.push_back(fitted);
      EXPECT_EQ(driving.shown[k], expected) << kAccessoryKinds[k].holder;
      EXPECT_GT(driving.offered[k], 3) << kAccessoryKinds[k].holder;
    }
    EXPECT_EQ(driving, inGarage);
  }
}

TEST(ChosenBus, FittedRimsAndTyresSitOnEveryTurningWheel) {
  test::TestScene t;
  t.store().setInt(keys::CarID, 1);
  t.store().setInt(keys::compose(1, keys::RingID), 2);
  t.store().setInt(keys::compose(1, keys::TiresID), 3);
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  ASSERT_TRUE(t.runtime().loadSceneNow("Day_Scene"));
  t.step(2);
  auto* car = t.scene().findObjectOfType<VehicleController2017>();
  ASSERT_TRUE(car);
  auto* rims = car->gameObject().getComponent<T_Rings>();
  auto* tyres = car->gameObject().getComponent<Ttires>();
  ASSERT_TRUE(rims && tyres);
  // One fitted rim and one fitted tyre inside each wheel model the controller turns and steers.
  for (ObjectList* fitted : {rims->slots(2), tyres->slots(3)}) {
    ASSERT_EQ(fitted->size(), car->Wheel_Transforms.size());
    for (std::size_t w = 0; w < fitted->size(); ++w) {
      GameObject* part = (*fitted)[w].get();
      Transform* wheel = car->Wheel_Transforms[w].get();
      ASSERT_TRUE(part && wheel);
      EXPECT_EQ(part->transform().parent(), wheel);
      EXPECT_TRUE(part->activeInHierarchy());
    }
  }
}

// The customisation menu's livery buttons step the bus on show through its liveries and extras, per
// bus, and the bus drives off wearing them.
TEST(ChosenBus, LiveriesAndExtrasChosenInTheGarageRideAlong) {
  test::TestScene t;
  KeyValueStore& s = t.store();
  s.setInt(keys::FirstRun, keys::kYes);
  s.setInt(keys::compose(keys::Car, 2), keys::kYes);
  s.setInt(keys::CarID, 2);
  t.runtime().setPhysics(std::make_unique<engine::BulletPhysics>());
  ASSERT_TRUE(t.runtime().loadSceneNow("Garage"));
  t.step(2);
  auto press = [&](std::string button, int times) {
    GameObject* canvas = t.scene().find("Canvas");
    Transform* o = canvas ? canvas->transform().find(button) : nullptr;
    Button* b = o ? o->gameObject().getComponent<Button>() : nullptr;
    ASSERT_TRUE(b) << button;
    for (int i = 0; i < times; ++i) b->press();
  };
  press("MainMenu/Customize", 1);
  t.step();
  const std::string menu = "CustomizeMenu/Livery/";
  press(menu + "Body", 2);  // the band, then the stripes
  press(menu + "Rims", 1);
  press(menu + "MudFlaps", 1);
  press(menu + "RunningText", 1);
  press(menu + "Strobe", 3);  // on, off, on
  press(menu + "TV", 2);      // on, off
  EXPECT_EQ(s.getInt("2livery"), 2);
  EXPECT_EQ(s.getInt("2strobo"), 1);
  EXPECT_EQ(s.getInt("2tv"), 0);
  EXPECT_EQ(s.getInt("3strobo"), 0);

  // What shows, in the garage and then on the road.
  const std::pair<const char*, bool> expected[] = {
      {"Coachwork/LiveryBand", false},  {"Coachwork/LiveryStripes", true},
      {"ModelFL/Hub/RimCap", true},     {"ModelRR/Hub/RimCap", true},
      {"MudFlaps/kepet0/Livery", true}, {"Coachwork/RunningText", true},
      {"Coachwork/Strobes", true},      {"Cabin/TV", false},
  };
  for (const char* scene : {"Garage", "Day_Scene"}) {
    SCOPED_TRACE(scene);
    if (std::string(scene) != "Garage") {
      ASSERT_TRUE(t.runtime().loadSceneNow(scene));
      t.step(2);
    }
    GameObject* bus = t.scene().findWithTag("Player");
    ASSERT_TRUE(bus);
    EXPECT_EQ(bus->name().substr(0, 4), "Bus2");
    for (const auto& [path, shown] : expected) {
      Transform* part = bus->transform().find(path);
      ASSERT_TRUE(part) << path;
      EXPECT_EQ(part->gameObject().activeSelf(), shown) << path;
    }
  }
}

}  // namespace
}  // namespace bus
