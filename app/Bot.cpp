#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>
#include <utility>

#include "driving/VehicleController2017.h"
#include "engine/Runtime.h"
#include "engine/input/InputEvent.h"
#include "platform/GameObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Text.h"
#include "state/StoredKeys.h"
#include "world/DayNightCycle.h"

namespace bus::app {

namespace {

using engine::InputEvent;
using Kind = InputEvent::Kind;

/// A person's pace between two presses.
constexpr float kBeat = 0.25f;
/// The lane on the right of the centre line, and the stops' bays beside it.
constexpr float kLaneOut = 1.8f;
constexpr float kBay = 3.9f;
/// Between two points on a straight piece of road.
constexpr float kPieceStep = 40;
constexpr float kCruiseMph = 22;
constexpr float kStopMph = 11;

std::string money(int rupiah) { return "Rp. " + std::to_string(rupiah); }

const char* phaseName(int phase) {
  static const char* names[] = {"dawn", "day", "dusk", "night"};
  return phase >= 0 && phase < 4 ? names[phase] : "?";
}

std::string textOf(engine::Runtime& rt, const std::string& path) {
  GameObject* o = rt.scene().find(path);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  return t ? t->text : "";
}

/// The count of riders aboard, as the drive's screen shows it.
int aboard(engine::Runtime& rt) { return std::atoi(textOf(rt, "RouteCanvas/Guide/Aboard").c_str()); }

Bot::Stage named(std::string name) {
  Bot::Stage s;
  s.name = std::move(name);
  return s;
}

}  // namespace

Bot::Bot(Options options, std::function<void(const std::string&)> say)
    : options_(std::move(options)), say_(std::move(say)) {
  for (const char* s :
       {"profile filled in", "second bus bought", "accessory fitted", "bus painted", "upgrade bought",
        "drove off", "bus stops served", "refuelled", "whole day driven", "back in the garage"})
    if (options_.wholeDay || std::string(s) != "whole day driven") stages_.push_back(named(s));
  for (int l : options_.levels) stages_.push_back(named("parking level " + std::to_string(l + 1)));
}

Bot::Stage& Bot::stage(const std::string& name) {
  for (Stage& s : stages_)
    if (s.name == name) return s;
  stages_.push_back(named(name));
  return stages_.back();
}

void Bot::reach(const std::string& name, const std::string& note) {
  Stage& s = stage(name);
  s.reached = true;
  if (!note.empty()) s.note = note;
}

void Bot::say(engine::Runtime& rt, const std::string& line) {
  int t = static_cast<int>(rt.time().unscaledTime);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%3d:%02d  ", t / 60, t % 60);
  say_(stamp + line);
}

float Bot::waited(engine::Runtime& rt) const { return rt.time().unscaledTime - stepStart_; }

void Bot::next(engine::Runtime& rt) {
  ++step_;
  stepStart_ = rt.time().unscaledTime;
}

void Bot::press(engine::Runtime& rt, const std::string& path) {
  rt.inputStream().push(InputEvent::objectEvent(Kind::Press, path));
}

void Bot::hold(engine::Runtime& rt, const std::string& path, bool down) {
  // A finger lifted from a control that has gone from the screen touches nothing, and the control
  // stays held (a stop hides the controls with the wheel locked over) until a tap once it is back.
  if (!down && !shown(rt, path)) {
    if (std::find(stranded_.begin(), stranded_.end(), path) == stranded_.end()) stranded_.push_back(path);
    return;
  }
  std::erase(stranded_, path);
  rt.inputStream().push(InputEvent::objectEvent(down ? Kind::Down : Kind::Up, path));
}

void Bot::freeStranded(engine::Runtime& rt) {
  for (auto it = stranded_.begin(); it != stranded_.end();) {
    if (!shown(rt, *it)) {
      ++it;
      continue;
    }
    rt.inputStream().push(InputEvent::objectEvent(Kind::Down, *it));
    rt.inputStream().push(InputEvent::objectEvent(Kind::Up, *it));
    it = stranded_.erase(it);
  }
}

bool Bot::shown(engine::Runtime& rt, const std::string& path) const {
  GameObject* o = rt.scene().find(path);
  if (!o || !o->activeInHierarchy()) return false;
  Canvas* c = o->getComponentInParent<Canvas>();
  return !c || c->enabled();
}

void Bot::setGas(engine::Runtime& rt, bool down) {
  if (gas_ == down) return;
  gas_ = down;
  hold(rt, "Canvas/Controls/Gas", down);
}

void Bot::setBrake(engine::Runtime& rt, bool down) {
  if (brake_ == down) return;
  brake_ = down;
  hold(rt, "Canvas/Controls/Rem", down);
}

void Bot::setSteer(engine::Runtime& rt, int direction) {
  if (steer_ == direction) return;
  if (steer_ != 0)
    hold(rt, steer_ > 0 ? "Canvas/Controls/Arrows/Right" : "Canvas/Controls/Arrows/Left", false);
  steer_ = direction;
  if (steer_ != 0)
    hold(rt, steer_ > 0 ? "Canvas/Controls/Arrows/Right" : "Canvas/Controls/Arrows/Left", true);
}

void Bot::releaseAll(engine::Runtime& rt) {
  setGas(rt, false);
  setBrake(rt, false);
  setSteer(rt, 0);
}

void Bot::buy(engine::Runtime& rt, const std::string& path, const std::string& what,
              const std::string& goal) {
  buyingGoal_ = goal;
  moneyBefore_ = rt.store().getInt(keys::Money);
  buying_ = what;
  buyFrame_ = rt.time().frameCount;
  press(rt, path);
}

void Bot::settlePurchase(engine::Runtime& rt) {
  if (buying_.empty() || rt.time().frameCount <= buyFrame_) return;
  int after = rt.store().getInt(keys::Money);
  if (after < moneyBefore_ && !buyingGoal_.empty()) reach(buyingGoal_);
  if (after < moneyBefore_)
    say(rt, "bought " + buying_ + ": " + money(moneyBefore_) + " -> " + money(after));
  else
    say(rt, buying_ + ": nothing paid, still " + money(after));
  buying_.clear();
}

void Bot::act(engine::Runtime& rt) {
  if (finished_) return;
  if (rt.activeSceneName() != scene_) {
    Earning* left = scene_ == "Day_Scene" ? &routeEarned_ : scene_ == "Day_Car" ? &parkingEarned_ : nullptr;
    if (left) {
      left->rupiah += rt.store().getInt(keys::Money) - sceneMoney_;
      left->seconds += rt.time().unscaledTime - sceneStart_;
    }
    sceneMoney_ = rt.store().getInt(keys::Money);
    scene_ = rt.activeSceneName();
    step_ = 0;
    stepStart_ = sceneStart_ = rt.time().unscaledTime;
    gas_ = brake_ = false;
    steer_ = 0;
    stranded_.clear();
    say(rt, "scene \"" + scene_ + "\" loaded");
  }
  freeStranded(rt);
  settlePurchase(rt);
  if (rt.time().unscaledTime - sceneStart_ > options_.stageSeconds) {
    say(rt, "gave up in \"" + scene_ + "\": no way on found");
    finished_ = true;
    return;
  }
  if (scene_ == "Profile")
    profile(rt);
  else if (scene_ == "Garage")
    garage(rt);
  else if (scene_ == "Day_Scene")
    drive(rt);
  else if (scene_ == "Day_Car")
    park(rt);
}

void Bot::profile(engine::Runtime& rt) {
  if (waited(rt) < kBeat) return;
  switch (step_) {
    case 0:
      if (!shown(rt, "Canvas/Name")) return;
      rt.inputStream().push([] {
        InputEvent e = InputEvent::objectEvent(Kind::Type, "Canvas/Name");
        e.text = "Ana";
        return e;
      }());
      break;
    case 1: {
      InputEvent e = InputEvent::objectEvent(Kind::Type, "Canvas/Age");
      e.text = "27";
      rt.inputStream().push(e);
      break;
    }
    case 2: {
      InputEvent e = InputEvent::objectEvent(Kind::Choose, "Canvas/Car");
      e.number = 1;
      rt.inputStream().push(e);
      break;
    }
    case 3:
      press(rt, "Canvas/Submit");
      break;
    default:
      return;
  }
  next(rt);
}

void Bot::garage(engine::Runtime& rt) {
  if (waited(rt) < kBeat) return;
  const KeyValueStore& s = rt.store();
  if (step_ == 0 && !stage("profile filled in").reached && s.getString(keys::PlayerName) == "Ana") {
    reach("profile filled in", "\"Ana\", 27");
    say(rt, "the profile was taken: \"Ana\", 27 years");
  }
  if (!drove_) {
    // The first visit: the first bus dressed up and upgraded from the money a new player has,
    // then off to drive it; the second bus waits until it has been earned.
    static const char* presses[] = {"Canvas/MainMenu/Customize",
                                    "Canvas/CustomizeMenu/Paint/Body4",
                                    "Canvas/CustomizeMenu/Paint/Neon2",
                                    "Canvas/CustomizeMenu/Boneka/Item0",
                                    "Canvas/ShopWindow/Buy",
                                    "Canvas/CustomizeMenu/Back",
                                    "Canvas/MainMenu/Upgrade",
                                    "Canvas/UpgradeMenu/Engine",
                                    "Canvas/UpgradeMenu/Close",
                                    "Canvas/SelectButtons/Drive"};
    constexpr int kPresses = sizeof presses / sizeof presses[0];
    if (step_ >= kPresses) return;
    const std::string path = presses[step_];
    if (!shown(rt, path)) return;
    if (path == "Canvas/ShopWindow/Buy")
      buy(rt, path, "a doll for the dashboard", "accessory fitted");
    else if (path == "Canvas/UpgradeMenu/Engine")
      buy(rt, path, "an engine upgrade", "upgrade bought");
    else if (path == "Canvas/CustomizeMenu/Paint/Body4")
      buy(rt, path, "paint 5 for the body", "");
    else if (path == "Canvas/CustomizeMenu/Paint/Neon2")
      buy(rt, path, "neon 3", "");
    else
      press(rt, path);
    if (path == "Canvas/SelectButtons/Drive") {
      int car = s.getInt(keys::CarID);
      if (s.getInt(keys::compose(keys::CarColor, car)) == 4) reach("bus painted", "paint 5, neon 3");
      say(rt, "off to drive bus " + std::to_string(car + 1));
    }
    next(rt);
    return;
  }
  if (!stage("back in the garage").reached) {
    reach("back in the garage");
    say(rt, "back in the garage with " + money(s.getInt(keys::Money)));
  }
  if (level_ >= options_.levels.size()) {
    buySecondBus(rt);
    return;
  }
  int level = options_.levels[level_];
  switch (step_) {
    case 0:
      if (!shown(rt, "Canvas/SelectButtons/Parking")) return;
      press(rt, "Canvas/SelectButtons/Parking");
      break;
    case 1: {
      std::string card = "Canvas/LevelsMenu/Level" + std::to_string(level);
      if (!shown(rt, card)) return;
      if (shown(rt, card + "/Lock")) {
        say(rt, "parking level " + std::to_string(level + 1) + " is locked");
        ++level_;
        step_ = 0;
        return;
      }
      say(rt, "picks parking level " + std::to_string(level + 1));
      press(rt, card);
      break;
    }
    case 2:
      if (!shown(rt, "Canvas/LevelsMenu/Confirm/Play")) return;
      press(rt, "Canvas/LevelsMenu/Confirm/Play");
      break;
    default:
      return;
  }
  next(rt);
}

void Bot::buySecondBus(engine::Runtime& rt) {
  const KeyValueStore& s = rt.store();
  if (s.getInt(keys::compose(keys::Car, 1)) == keys::kYes) {
    if (buying_.empty()) finished_ = true;
    return;
  }
  switch (step_) {
    case 0:
      if (!shown(rt, "Canvas/SelectButtons/Next")) return;
      press(rt, "Canvas/SelectButtons/Next");
      break;
    case 1: {
      // The price as the garage shows it, "Rp. 5000", against the money.
      std::string shownPrice = textOf(rt, "Canvas/MainMenu/Price");
      std::size_t digits = shownPrice.find_first_of("0123456789");
      int price = digits == std::string::npos ? 0 : std::atoi(shownPrice.c_str() + digits);
      int balance = s.getInt(keys::Money);
      if (balance >= price && shown(rt, "Canvas/MainMenu/Buy")) {
        buy(rt, "Canvas/MainMenu/Buy", "bus 2 from what was earned", "second bus bought");
        break;
      }
      if (extraLevels_ >= options_.extraLevels || options_.levels.empty()) {
        say(rt, "bus 2 costs " + shownPrice + ", still " + money(price - balance) + " short");
        finished_ = true;
        return;
      }
      // Short of it: back to the bus it owns, and one more parking level for the money.
      ++extraLevels_;
      say(rt, "bus 2 costs " + shownPrice + ": " + money(price - balance) + " short, one more parking level");
      press(rt, "Canvas/SelectButtons/Prev");
      options_.levels.push_back(options_.levels.back());
      step_ = 0;
      stepStart_ = rt.time().unscaledTime;
      return;
    }
    default:
      // The purchase is refused: nothing more to do here.
      if (buying_.empty()) finished_ = true;
      return;
  }
  next(rt);
}

bool Bot::steerToward(engine::Runtime& rt, Vec3 target, float mph) {
  GameObject* bus = rt.scene().findWithTag("Player");
  VehicleController2017* car = rt.scene().findObjectOfType<VehicleController2017>();
  if (!bus || !car) return false;
  Vec3 at = bus->transform().position();
  Vec3 f = bus->transform().forward();
  float dx = target.x - at.x, dz = target.z - at.z;
  // Positive when the target lies to the right of the bus's nose.
  float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz);
  constexpr float kDeadBand = 0.03f;
  float speed = car->currentSpeed;
  // Moving off with the wheels straight: locked over at a standstill they hold the bus back.
  setSteer(rt, speed < 2 ? 0 : angle > kDeadBand ? 1 : angle < -kDeadBand ? -1 : 0);
  // Slower into a sharp turn, as anyone would.
  float want = std::fabs(angle) > 0.5f ? std::min(mph, kStopMph) : mph;
  setGas(rt, speed < want);
  if (speed > want + 6)
    setBrake(rt, true);
  else if (speed < want + 2)
    setBrake(rt, false);
  return true;
}

namespace {

/// A straight run of the road: from `start` along `f` for `length` metres.
struct Stretch {
  Vec3 start, f;
  float length;
};

/// The road's pieces in the order they are driven, each straight run of them joined into one
/// stretch (the road is laid in short sections), so that a stop's approach never falls across a
/// joint. The fuel station's lane and its slip roads are left out: they are planned with the pumps.
std::vector<Stretch> straightStretches(const GameObject& road) {
  std::vector<Stretch> stretches;
  for (Transform* piece : road.transform().children()) {
    if (piece->gameObject().name().starts_with("Fuel")) continue;
    Vec3 f = piece->forward();
    f.y = 0;
    f = f.normalized();
    const float length = piece->localScale().z;
    const Vec3 start = piece->position() - f * (length / 2);
    if (!stretches.empty()) {
      Stretch& last = stretches.back();
      if (Vec3::Dot(last.f, f) > 0.99999f &&
          Vec3::Distance(last.start + last.f * last.length, start) < 0.1f) {
        last.length += length;
        continue;
      }
    }
    stretches.push_back({start, f, length});
  }
  return stretches;
}

}  // namespace

void Bot::planRoute(engine::Runtime& rt, Vec3 at) {
  // The plan, from what the player sees: the road's pieces in the order they are driven, the stops
  // in their bays beside it and the fuel station's lane.
  GameObject* road = rt.scene().find("Road");
  if (!road) return;
  struct Beside {
    Vec3 at;
    /// Along the piece from its start and to its right, in metres.
    float along, side;
    bool pumps;
  };
  std::vector<Beside> beside;
  for (int n = 1;; ++n) {
    GameObject* stop = rt.scene().find("Route/BusStop" + std::to_string(n));
    if (!stop) break;
    beside.push_back({stop->transform().position(), 0, 0, false});
  }
  stopDone_.assign(beside.size(), false);
  if (GameObject* pumps = rt.scene().find("FuelStation"))
    beside.push_back({pumps->transform().position(), 0, 0, true});
  for (const Beside& b : beside) holds_.push_back(b.at);
  const std::vector<Stretch> stretches = straightStretches(*road);
  float length = 0;
  for (const Stretch& stretch : stretches) {
    const Vec3 f = stretch.f, start = stretch.start;
    Vec3 right{f.z, 0, -f.x};
    float half = stretch.length / 2;
    length += 2 * half;
    auto point = [&](float along, float side) { return start + f * along + right * side; };
    std::vector<Beside> here;
    for (const Beside& b : beside) {
      Vec3 d = b.at - start;
      float along = d.x * f.x + d.z * f.z, side = d.x * right.x + d.z * right.z;
      if (along > 0 && along < 2 * half && side > 0 && side < 25)
        here.push_back({b.at, along, side, b.pumps});
    }
    std::sort(here.begin(), here.end(), [](const Beside& a, const Beside& b) { return a.along < b.along; });
    float s = 2 * half < kPieceStep ? half : kPieceStep / 2;
    for (const Beside& b : here) {
      for (; s < b.along - (b.pumps ? 140 : 45); s += kPieceStep)
        route_.push_back({point(s, kLaneOut), kCruiseMph});
      if (b.pumps) {
        // Off the road onto the station's lane, through the pumps, and back.
        for (auto [a, side, mph] : {std::tuple{-130.0f, kLaneOut, kStopMph},
                                    {-62.0f, b.side, kStopMph},
                                    {-20.0f, b.side, kStopMph},
                                    {40.0f, b.side, kStopMph},
                                    {125.0f, kLaneOut, kCruiseMph}})
          route_.push_back({point(b.along + a, side), mph});
        s = b.along + 125 + kPieceStep;
      } else {
        for (auto [a, side, mph] : {std::tuple{-35.0f, kLaneOut, kStopMph},
                                    {-14.0f, kBay, kStopMph},
                                    {4.0f, kBay, kStopMph},
                                    {30.0f, kLaneOut, kCruiseMph}})
          route_.push_back({point(b.along + a, side), mph});
        s = b.along + 30 + kPieceStep;
      }
    }
    for (; s < 2 * half; s += kPieceStep) route_.push_back({point(s, kLaneOut), kCruiseMph});
  }
  // On from the first point ahead of the bus.
  waypoint_ = 0;
  float best = 1e9f;
  for (std::size_t n = 0; n < route_.size(); ++n) {
    float d = Vec3::Distance(route_[n].at, at);
    if (d < best) best = d, waypoint_ = n;
  }
  say(rt, "plans the route: " + std::to_string(stopDone_.size()) +
              " stops and the fuel station on a loop of about " +
              std::to_string(static_cast<int>(std::lround(length / 100))) + "00 m");
}

void Bot::followTheDay(engine::Runtime& rt, const DayNightCycle& sun) {
  // The clock settles on the first frames (it jumps to the morning and its day counter moves), so
  // the day counts from the first morning seen, and is whole once the night has passed and the
  // morning is back.
  auto phase = sun._dayPhases;
  if (startDay_ < 0 && phase == DayNightCycle::DayPhases::Day) startDay_ = sun._days;
  if (startDay_ >= 0 && static_cast<int>(phase) != lastPhase_) {
    char clock[48];
    std::snprintf(clock, sizeof clock, "%s: day %d, %02d:%02d", phaseName(static_cast<int>(phase)), sun._days,
                  sun._hours, sun._minutes * 6);
    say(rt, clock);
    lastPhase_ = static_cast<int>(phase);
    if (phase == DayNightCycle::DayPhases::Night) sawNight_ = true;
    if (!dayDone_ && sawNight_ && phase == DayNightCycle::DayPhases::Day) {
      dayDone_ = true;
      reach("whole day driven",
            "from day " + std::to_string(startDay_) + " to day " + std::to_string(sun._days));
      say(rt, "a whole day has gone round");
    }
  }
}

void Bot::drive(engine::Runtime& rt) {
  GameObject* bus = rt.scene().findWithTag("Player");
  if (!bus) return;
  Vec3 at = bus->transform().position();
  VehicleController2017* car = rt.scene().findObjectOfType<VehicleController2017>();
  float speed = car ? car->currentSpeed : 0;

  DayNightCycle* sun = nullptr;
  if (GameObject* o = rt.scene().find("Sun")) sun = o->getComponent<DayNightCycle>();
  if (sun) followTheDay(rt, *sun);

  if (route_.empty()) planRoute(rt, at);

  if (waited(rt) < kBeat) return;
  switch (step_) {
    case 0:
      if (!shown(rt, "Panel/Main/Engine")) return;
      press(rt, "Panel/Main/Engine");
      next(rt);
      return;
    case 1:
      press(rt, "Panel/Main/Lights");
      reach("drove off");
      next(rt);
      return;
    case 2:
      break;
    case 3:
      // Leaving: stopped, then the menu and the garage.
      setSteer(rt, 0);
      setGas(rt, false);
      setBrake(rt, true);
      if (speed > 1) return;
      if (shown(rt, "Menu/PauseMenu/Garage")) {
        say(rt, "leaves the drive for the garage");
        drove_ = true;
        press(rt, "Menu/PauseMenu/Garage");
        next(rt);
      } else if (shown(rt, "Menu/PauseButton")) {
        press(rt, "Menu/PauseButton");
        stepStart_ = rt.time().unscaledTime;
      }
      return;
    default:
      return;
  }

  if (refuel(rt) || serveStop(rt, at)) return;
  if (brake_ && !gas_) setBrake(rt, false);

  // Without a day to drive through, one way past every stop and the pumps is the drive.
  bool routeDone = stage("bus stops served").reached && stage("refuelled").reached;
  if (!sun && options_.wholeDay && routeDone && !dayDone_) {
    dayDone_ = true;
    Stage& day = stage("whole day driven");
    day.skipped = true;
    day.note = "the scene has no DayNightCycle on \"Sun\"";
    say(rt, "no day-night cycle in the scene: the drive ends after the route");
  }
  // Riders still aboard are taken on to where they get off before the drive ends.
  bool done = (dayDone_ || (!options_.wholeDay && routeDone)) && aboard(rt) == 0;
  if (route_.empty() || (done && !options_.keepDriving)) {
    next(rt);
    return;
  }
  followTheLoop(rt, *bus, at, speed);
}

/// The fuel station's panel: refuel and drive on.
bool Bot::refuel(engine::Runtime& rt) {
  if (!shown(rt, "Canvas/RefuelPanel/Refuel")) return false;
  releaseAll(rt);
  std::string fuel = textOf(rt, "Canvas/RefuelPanel/Fuel");
  press(rt, "Canvas/RefuelPanel/Refuel");
  ++refuels_;
  reach("refuelled", std::to_string(refuels_) + (refuels_ == 1 ? " time" : " times"));
  say(rt, "turns in at the fuel station and refuels" +
              (fuel.empty() ? std::string() : " (fuel " + fuel + ")") + ", then drives on");
  stepStart_ = rt.time().unscaledTime;
  return true;
}

bool Bot::serveStop(engine::Runtime& rt, Vec3 at) {
  // A stop: the controls go while the passengers board or leave.
  GameObject* canvasObject = rt.scene().find("Canvas");
  Canvas* canvas = canvasObject ? canvasObject->getComponent<Canvas>() : nullptr;
  if (canvas && !canvas->enabled()) {
    if (atStop_ < 0) {
      releaseAll(rt);
      int nearest = -1;
      float best = 40;
      for (std::size_t n = 0; n < stopDone_.size(); ++n) {
        GameObject* stop = rt.scene().find("Route/BusStop" + std::to_string(n + 1));
        float d = stop ? Vec3::Distance(stop->transform().position(), at) : best;
        if (d < best) best = d, nearest = static_cast<int>(n);
      }
      atStop_ = nearest < 0 ? 0 : nearest;
      aboardAtStop_ = aboard(rt);
      moneyAtStop_ = rt.store().getInt(keys::Money);
      bool first = static_cast<std::size_t>(atStop_) < stopDone_.size() && !stopDone_[atStop_];
      say(rt, "stops at bus stop " + std::to_string(atStop_ + 1) + (first ? "" : " again") + ", " +
                  std::to_string(aboardAtStop_) + " aboard");
    }
    return true;
  }
  if (atStop_ >= 0) {
    // What the screen showed while the stop ran: the count aboard and the fares paid.
    int now = aboard(rt), paid = rt.store().getInt(keys::Money) - moneyAtStop_;
    std::ostringstream line;
    if (now > aboardAtStop_)
      line << now - aboardAtStop_ << " passengers boarded at stop " << atStop_ + 1 << ", " << now
           << " aboard";
    else if (now < aboardAtStop_)
      line << aboardAtStop_ - now << " passengers got off at stop " << atStop_ + 1 << " and paid "
           << money(paid);
    else
      line << "nobody got on or off at stop " << atStop_ + 1;
    say(rt, line.str());
    if (static_cast<std::size_t>(atStop_) < stopDone_.size() && !stopDone_[atStop_]) {
      stopDone_[atStop_] = true;
      ++stopsServed_;
    }
    if (stopsServed_ == static_cast<int>(stopDone_.size()) && !stopDone_.empty())
      reach("bus stops served", std::to_string(stopsServed_) + " stops");
    // Close the door and let the hand brake off with a tap on the brake pedal, as a driver does.
    press(rt, "Panel/Main/Door");
    setBrake(rt, true);
    atStop_ = -1;
    say(rt, "closes the door and pulls out");
    stepStart_ = rt.time().unscaledTime;
    return true;
  }
  return false;
}

void Bot::followTheLoop(engine::Runtime& rt, const GameObject& bus, Vec3 at, float speed) {
  // The controls go from the screen as the pumps or a stop take the bus; no finger finds them then.
  if (!shown(rt, "Canvas/Controls")) return;
  // Pure pursuit of the next point; passed points fall behind.
  while (true) {
    const Waypoint& w = route_[waypoint_ % route_.size()];
    Vec3 d = w.at - at;
    d.y = 0;
    Vec3 f = bus.transform().forward();
    bool behind = f.x * d.x + f.z * d.z < 0;
    if (d.magnitude() > 8 && !(behind && d.magnitude() < 20)) break;
    if (++waypoint_ % route_.size() == 0)
      say(rt, "sets out on round " + std::to_string(++laps_) + " of the loop");
  }
  // Rolling into a stop or the pumps, whose zone takes the bus and its controls at any moment: no
  // new finger on the screen, only the gas let go.
  Vec3 nose = bus.transform().forward();
  for (Vec3 h : holds_) {
    Vec3 d{h.x - at.x, 0, h.z - at.z};
    if (speed > 2 && d.magnitude() < 16 && d.x * nose.x + d.z * nose.z > 0) {
      if (speed > kStopMph + 1) setGas(rt, false);
      return;
    }
  }
  const Waypoint& w = route_[waypoint_ % route_.size()];
  steerToward(rt, w.at, w.mph);
}

void Bot::steerAt(engine::Runtime& rt, const VehicleController2017& car, Vec3 aim, float mph) {
  Vec3 at = car.transform().position();
  Vec3 f = car.transform().forward();
  float dx = aim.x - at.x, dz = aim.z - at.z;
  float angle = std::atan2(f.z * dx - f.x * dz, f.x * dx + f.z * dz);
  setSteer(rt, angle > 0.03f ? 1 : angle < -0.03f ? -1 : 0);
  setGas(rt, car.currentSpeed < mph - 0.5f);
  setBrake(rt, car.currentSpeed > mph + 1.0f);
}

void Bot::backAlong(engine::Runtime& rt, const VehicleController2017& car, Vec3 centre, Vec3 axis,
                    float mph) {
  Vec3 at = car.transform().position();
  Vec3 f = car.transform().forward();
  float along = (at.x - centre.x) * axis.x + (at.z - centre.z) * axis.z;
  // Backing up, the tail goes the way the wheel turns.
  Vec3 behind = centre + axis * (along - 4) - at;
  float right = f.z * behind.x - f.x * behind.z;
  setSteer(rt, right > 0.15f ? 1 : right < -0.15f ? -1 : 0);
  setGas(rt, car.currentSpeed < mph - 0.5f);
  setBrake(rt, car.currentSpeed > mph + 1.0f);
}

bool Bot::halt(engine::Runtime& rt, const VehicleController2017& car) {
  setSteer(rt, 0);
  setGas(rt, false);
  setBrake(rt, true);
  return car.currentSpeed < 0.5f;
}

void Bot::enterCouplePhase(engine::Runtime& rt, CouplePhase phase) {
  couplePhase_ = phase;
  parkPhaseStart_ = rt.time().unscaledTime;
}

/// Past the trailer on the bus's side, round in front of it and square on to its line.
void Bot::approachHitch(engine::Runtime& rt, const VehicleController2017& car, Vec3 h, Vec3 axis, Vec3 side) {
  Vec3 at = car.transform().position();
  Vec3 d = at - h;
  if (hitchPath_.empty()) {
    float s = d.x * side.x + d.z * side.z < 0 ? -1.0f : 1.0f;
    for (auto [across, ahead] :
         {std::pair{10.0f, -5.0f}, {10.0f, 10.0f}, {3.0f, 22.0f}, {0.0f, 30.0f}, {0.0f, 36.0f}})
      hitchPath_.push_back(h + side * (s * across) + axis * ahead);
  }
  if (hitchWaypoint_ < hitchPath_.size()) {
    Vec3 to = hitchPath_[hitchWaypoint_] - at;
    to.y = 0;
    Vec3 f = car.transform().forward();
    if (to.magnitude() < 3 || (f.x * to.x + f.z * to.z < 0 && to.magnitude() < 8))
      ++hitchWaypoint_;
    else
      steerAt(rt, car, hitchPath_[hitchWaypoint_], 7);
    return;
  }
  if (!halt(rt, car)) return;
  press(rt, "Canvas/Controls/Reverse");
  enterCouplePhase(rt, CouplePhase::Backing);
}

bool Bot::couple(engine::Runtime& rt, VehicleController2017& car) {
  if (couplePhase_ == CouplePhase::Done) return true;
  GameObject* trailer = rt.scene().findWithTag("Trailer");
  Transform* hitch = trailer ? trailer->transform().find("Hitch") : nullptr;
  if (trailer && trailer->transform().isChildOf(car.transform())) {
    if (!halt(rt, car)) return false;
    // Out of reverse, to tow it away.
    if (couplePhase_ == CouplePhase::Backing) press(rt, "Canvas/Controls/Reverse");
    say(rt, "couples the trailer");
    enterCouplePhase(rt, CouplePhase::Done);
    return false;
  }
  if (!hitch) {
    couplePhase_ = CouplePhase::Done;
    return true;
  }
  // The way onto the hitch: past the trailer on the bus's side, round in front of it and square on
  // to its line, then straight back.
  Vec3 h = hitch->position();
  h.y = 0;
  Vec3 axis = trailer->transform().forward();
  axis.y = 0;
  Vec3 side{axis.z, 0, -axis.x};
  Vec3 at = car.transform().position();
  Vec3 d = at - h;
  float along = d.x * axis.x + d.z * axis.z;
  float still = rt.time().unscaledTime - parkPhaseStart_;
  switch (couplePhase_) {
    case CouplePhase::Approach:
      approachHitch(rt, car, h, axis, side);
      return false;
    case CouplePhase::Backing:
      if (still < kBeat) return false;
      if (along < 4.5f) {
        // Missed the hitch: out along the line and back again.
        if (!halt(rt, car)) return false;
        press(rt, "Canvas/Controls/Reverse");
        enterCouplePhase(rt, CouplePhase::Pulling);
        return false;
      }
      backAlong(rt, car, h, axis, along < 12 ? 1.5f : 3.0f);
      return false;
    case CouplePhase::Pulling:
      if (still < kBeat) return false;
      if (along > 28) {
        if (!halt(rt, car)) return false;
        press(rt, "Canvas/Controls/Reverse");
        enterCouplePhase(rt, CouplePhase::Backing);
        return false;
      }
      steerAt(rt, car, h + axis * (along + 6), 4);
      return false;
    case CouplePhase::Done:
      break;
  }
  return true;
}

void Bot::planBay(engine::Runtime& rt, const std::string& base, const GameObject& bay) {
  // The way the lot shows it: square on to each gate in order, then along the bay's lines.
  if (GameObject* gates = rt.scene().find(base + "/Checkpoints"))
    for (Transform* c : gates->transform().children())
      if (c->gameObject().name().starts_with("CP")) {
        parkPath_.push_back(c->position() - c->forward() * 5);
        parkPath_.push_back(c->position());
      }
  // A barrier closing the bay's back means backing in from its front: round the back of the
  // bay to its front on the far side, and along the line away from it.
  Vec3 axis = bay.transform().forward();
  axis.y = 0;
  Vec3 side{axis.z, 0, -axis.x};
  Vec3 centre = bay.transform().position();
  tailFirst_ = false;
  if (GameObject* obstacles = rt.scene().find(base + "/Obstacles"))
    for (Transform* o : obstacles->transform().children()) {
      Vec3 d = o->position() - centre;
      if (o->gameObject().name().starts_with("Barrier") && d.x * axis.x + d.z * axis.z < -5 &&
          std::fabs(d.x * side.x + d.z * side.z) < 3)
        tailFirst_ = true;
    }
  if (tailFirst_)
    for (auto [a, l] : {std::pair{-14.0f, -8.0f},
                        {-22.0f, 0.0f},
                        {-22.0f, 14.0f},
                        {-14.0f, 26.0f},
                        {-2.0f, 26.0f},
                        {6.0f, 26.0f},
                        {10.0f, 20.0f},
                        {10.0f, 14.0f}})
      parkPath_.push_back(centre + axis * a + side * l);
  parkPhase_ = tailFirst_ ? ParkPhase::Out : ParkPhase::In;
  parkWaypoint_ = 0;
}

/// On the bay's line: a point a little ahead along it pulls the bus onto the line; slower as the
/// centre nears. Stopped there without the countdown, it backs out along the line and comes in
/// again, straighter each time.
void Bot::alongTheBay(engine::Runtime& rt, const VehicleController2017& car, const GameObject& bay) {
  Vec3 axis = bay.transform().forward();
  axis.y = 0;
  Vec3 centre = bay.transform().position();
  Vec3 d = car.transform().position() - centre;
  float busAlong = d.x * axis.x + d.z * axis.z;
  GameObject* trailer = rt.scene().findWithTag("Trailer");
  bool towing = trailer && trailer->transform().isChildOf(car.transform());
  Vec3 t = towing ? trailer->transform().position() - centre : d;
  float along = towing ? t.x * axis.x + t.z * axis.z : busAlong;
  float still = rt.time().unscaledTime - parkPhaseStart_;
  auto phase = [&](ParkPhase p) {
    parkPhase_ = p;
    parkPhaseStart_ = rt.time().unscaledTime;
  };
  // Into the bay forward, or tail first; out of it the other way.
  float toGo = tailFirst_ ? along : -along;
  bool forward = (parkPhase_ == ParkPhase::In) != tailFirst_;
  switch (parkPhase_) {
    case ParkPhase::In:
      if (toGo > 0.3f) break;
      phase(ParkPhase::Settling);
      [[fallthrough]];
    case ParkPhase::Settling:
      setSteer(rt, 0);
      setGas(rt, false);
      setBrake(rt, true);
      if (shown(rt, "Canvas/CountPanel")) parked_ = true;
      if (parked_ || still < 1.5f) return;
      ++parkTries_;
      press(rt, "Canvas/Controls/Reverse");
      phase(ParkPhase::Out);
      return;
    case ParkPhase::Out:
      if (toGo < (tailFirst_ ? 28.0f : 7.0f)) break;
      setSteer(rt, 0);
      setGas(rt, false);
      setBrake(rt, true);
      if (car.currentSpeed > 0.5f) return;
      press(rt, "Canvas/Controls/Reverse");
      phase(ParkPhase::In);
      return;
  }
  if (still < kBeat) return;
  if (!forward) {
    backAlong(rt, car, centre, axis,
              parkPhase_ == ParkPhase::In ? std::clamp(toGo * 0.5f, 2.0f, 3.0f) : 3.0f);
    return;
  }
  float targetMph = parkPhase_ == ParkPhase::In ? std::clamp(toGo * 0.6f, 2.5f, 6.0f) : 4.0f;
  // Towing, the bus runs on along the line until the trailer stands over the bay.
  Vec3 aim = towing ? centre + axis * (busAlong + 5)
                    : centre + axis * (std::min(along, tailFirst_ ? 1e9f : 0.0f) + 3.5f);
  steerAt(rt, car, aim, targetMph);
}

/// The lot's result: what it showed, then on to the next level or back to the garage.
void Bot::leaveTheLot(engine::Runtime& rt, int level, const std::string& name) {
  bool won = shown(rt, "Canvas/FinishMenu");
  if (!won && !shown(rt, "Canvas/FailedMenu")) return;
  int stars = 0;
  for (int n = 1; n <= 3; ++n)
    if (shown(rt, "Canvas/FinishMenu/Stars" + std::to_string(n))) stars = n;
  std::ostringstream line;
  if (won) {
    line << name << " parked: " << stars << (stars == 1 ? " star" : " stars");
    std::string score = textOf(rt, "Canvas/FinishMenu/Score");
    std::string current = textOf(rt, "Canvas/FinishMenu/Current");
    if (!score.empty()) line << ", " << score;
    if (!current.empty()) line << ", " << current;
    if (shown(rt, "Canvas/TimePanel")) line << ", time left " << textOf(rt, "Canvas/TimePanel/Clock");
    if (parkTries_ > 0)
      line << ", after backing out " << parkTries_ << (parkTries_ == 1 ? " time" : " times");
    reach(name, std::to_string(stars) + " stars");
    ++levelsParked_;
  } else {
    line << name << " failed: " << textOf(rt, "Canvas/FailedMenu/Hint");
  }
  say(rt, line.str());
  releaseAll(rt);
  parkPath_.clear();
  parked_ = false;
  parkTries_ = 0;
  couplePhase_ = CouplePhase::Approach;
  hitchPath_.clear();
  hitchWaypoint_ = 0;
  ++level_;
  bool nextInLine = won && level_ < options_.levels.size() && options_.levels[level_] == level + 1;
  if (nextInLine) {
    press(rt, "Canvas/FinishMenu/Continue");
    step_ = 0;
    stepStart_ = rt.time().unscaledTime;
    say(rt, "presses NEXT");
  } else {
    press(rt, won ? "Canvas/FinishMenu/Exit" : "Canvas/FailedMenu/Exit");
    say(rt, "presses GARAGE");
    next(rt);
  }
}

void Bot::park(engine::Runtime& rt) {
  if (level_ >= options_.levels.size()) return;
  int level = options_.levels[level_];
  std::string name = "parking level " + std::to_string(level + 1);
  if (!rt.scene().findObjectOfType<VehicleController2017>()) return;
  if (waited(rt) < kBeat) return;
  switch (step_) {
    case 0:
      // After NEXT the old lot stays up, finish menu and all, until the new one is loaded.
      if (!shown(rt, "Canvas/Controls/Gas") || shown(rt, "Canvas/FinishMenu")) return;
      next(rt);
      return;
    case 1: {
      if (shown(rt, "Canvas/FinishMenu") || shown(rt, "Canvas/FailedMenu")) {
        next(rt);
        return;
      }
      std::string base = "Layouts/Level" + std::to_string(level);
      GameObject* bay = rt.scene().find(base + "/Bay");
      VehicleController2017* car = rt.scene().findObjectOfType<VehicleController2017>();
      if (!bay) return;
      if (parkPath_.empty()) planBay(rt, base, *bay);
      if (!couple(rt, *car)) return;
      if (parkWaypoint_ < parkPath_.size()) {
        Vec3 d = parkPath_[parkWaypoint_] - car->transform().position();
        d.y = 0;
        Vec3 f = car->transform().forward();
        if (d.magnitude() < 3 || (f.x * d.x + f.z * d.z < 0 && d.magnitude() < 8))
          ++parkWaypoint_;
        else
          steerAt(rt, *car, parkPath_[parkWaypoint_], 7);
        return;
      }
      alongTheBay(rt, *car, *bay);
      return;
    }
    case 2:
      leaveTheLot(rt, level, name);
      return;
    default:
      return;
  }
}

}  // namespace bus::app
