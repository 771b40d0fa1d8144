/*
 * Drives a bus through a fixed set of manoeuvres in a physics runtime, turns its motion into
 * driving figures and prints them beside target ranges. provingGroundCommand parses the arguments
 * and calls runProvingGround per bus and level; that builds a new Run for each job, so no
 * manoeuvre inherits speed or position from another. The manoeuvres step their Run frame by frame
 * and fill one shared ProvingFigures, which outOfRange and the printers read afterwards. A Run has
 * to report ok() before it is stepped, and its destructor writes the recorded trace.
 */
#include "app/ProvingGround.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "driving/VehicleController2017.h"
#include "driving/kmh.h"
#include "engine/Runtime.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/store/MemoryStore.h"
#include "game/GameRegistry.h"
#include "platform/ReflectJson.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "state/StoredKeys.h"

namespace bus::app {

namespace {

// The runtime's step, the yaw rate and Run::frames all use this value, so times and frame counts
// agree.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kKmh = 3.6f;
/// The highest upgrade level the garage sells.
constexpr int kTopLevel = 10;
/// Seconds the bus stands after spawning, for its springs to settle.
constexpr float kSettle = 1.5f;

// The game's types are registered once, on the first call, and every Run shares the same constant
// registry.
const Registry& registry() {
  static const Registry r = [] {
    Registry g;
    registerGame(g);
    return g;
  }();
  return r;
}

/// The ground, and a spawn point that gives the bus to the game's own VehicleLoader.
Json groundScene(int bus, float slopePercent, float yaw) {
  // Percent is rise over run, so the angle is its arctangent: 12 % gives atan(0.12), about 6.8
  // degrees.
  float pitch = std::atan(slopePercent / 100.0f) * kRad2Deg;
  Quat tilt = Quat::Euler(-pitch, 0, 0);  // rises towards +z
  Vec3 spawn = tilt * Vec3(0, 0.2f, 0);
  // The yaw is applied inside the tilt, about the slope's normal, so a bus turned by 180 degrees
  // still stands flat on the ground and faces downhill.
  Vec3 spawnAngles = (tilt * Quat::Euler(0, yaw, 0)).eulerAngles();
  Json templates = Json::array(), vehicles = Json::array();
  // Runs from Bus0 up to the chosen bus, so that a bus number is also its position in the list;
  // bus 2 gives three entries.
  for (int i = 0; i <= bus; ++i) {
    std::string name = "Bus" + std::to_string(i);
    templates.push_back(Json{{"prefab", name}});
    vehicles.push_back(Json{{"ref", name}});
  }
  Json ground = {{"name", "Ground"},
                 {"tag", "Road"},
                 {"rotation", {-pitch, 0, 0}},
                 {"components", Json::array({Json{{"PlaneCollider", Json::object()}}})}};
  Json loader = {{"name", "Spawn"},
                 {"position", {spawn.x, spawn.y, spawn.z}},
                 {"rotation", {spawnAngles.x, spawnAngles.y, spawnAngles.z}},
                 {"components", Json::array({Json{{"VehicleLoader", Json{{"Vehicle", vehicles}}}}})}};
  return {{"templates", templates}, {"objects", Json::array({ground, loader})}};
}

// One frame of the trace: speed in km/h, yaw rate in degrees per second, roll in degrees, and
// per-wheel values in the order of Run's wheels.
struct Sample {
  float t, speed, yawRate, roll;
  Vec3 position;
  float load[4], slipF[4], slipS[4];
};

/// One run: a fresh runtime with the bus on its ground, a driver that holds the pedals, and a trace.
class Run {
 public:
  // Each early return below leaves pointers null, which ok() reports. The setup is kept by
  // reference, so it has to outlive the Run.
  Run(const ProvingSetup& s, std::string name, float slopePercent = 0, float yaw = 0)
      : setup_(s), name_(std::move(name)) {
    auto store = std::make_unique<engine::MemoryStore>();
    store->setInt(keys::CarID, s.bus);
    store->setInt(keys::compose(keys::Engine, s.bus), s.levels.engine);
    store->setInt(keys::compose(keys::Speed, s.bus), s.levels.speed);
    store->setInt(keys::compose(keys::Brake, s.bus), s.levels.brake);
    engine::RuntimeOptions options;
    options.sceneFolder = s.sceneFolder;
    options.frameSeconds = kFrame;
    rt_ = std::make_unique<engine::Runtime>(registry(), std::move(store), options);
    // Set before the scene loads, so that errors from loading end up in error_. The callback holds
    // this pointer, so a Run has to stay at its address.
    rt_->log().setSink([this](const LogEntry& e) {
      if (e.level >= LogLevel::Error) error_ += e.message + "\n";
    });
    rt_->setPhysics(std::make_unique<engine::BulletPhysics>());
    if (!rt_->loadSceneDocument(groundScene(s.bus, slopePercent, yaw), "ProvingGround")) return;
    // The scene starts with only the ground and the loader; this frame lets the loader bring in
    // the bus before the lookup.
    rt_->step();
    car_ = rt_->scene().findObjectOfType<VehicleController2017>();
    if (!car_) return;
    dash_ = car_->gameObject().getComponent<kmh>();
    body_ = car_->gameObject().getComponent<RigidBody>();
    for (std::size_t i = 0; i < 4 && i < car_->Wheel_Colliders.size(); ++i)
      wheels_[i] = car_->Wheel_Colliders[i].get();
    // Start value for the yaw rate; from zero, a bus spawned at 180 degrees would show a false
    // jump in its first frame.
    yaw_ = heading();
  }
  // Writing here covers every way a manoeuvre can end, including an early return.
  ~Run() { writeTrace(); }

  // The driving methods use these pointers unchecked. The wheels are filled in order, so the last
  // one stands for all four.
  bool ok() const { return car_ && body_ && wheels_[3]; }
  const std::string& error() const { return error_; }

  /// Runs one frame with these pedals.
  void step(float motor, float steer, bool hand) {
    // The pedals go in before the frame runs, and everything recorded below is the state after it.
    car_->Move(motor, steer, hand);
    rt_->step();
    float y = heading();
    // Takes the short way round where the heading wraps: from 179 to -179 degrees the raw
    // difference is -358, the remainder 2, and the rate 2 * 60 = 120 degrees per second.
    float d = std::remainder(y - yaw_, 360.0f);
    yaw_ = y;
    yawRate_ = d / kFrame;
    t_ += kFrame;
    // The wheel arrays start at zero and stay so for a wheel without ground contact in this frame.
    Sample s{t_, speed(), yawRate_, roll(), position(), {}, {}, {}};
    for (int i = 0; i < 4; ++i) {
      WheelHit hit;
      if (wheels_[i]->GetGroundHit(hit)) {
        s.load[i] = hit.force;
        s.slipF[i] = hit.forwardSlip;
        s.slipS[i] = hit.sidewaysSlip;
      }
    }
    trace_.push_back(s);
  }
  void hold(float seconds, float motor, float steer, bool hand) {
    for (int n = frames(seconds); n > 0; --n) step(motor, steer, hand);
  }
  /// Throttle that holds `kmh` (it only pushes; the coasting brake would make it saw).
  float cruise(float kmh) const { return std::clamp(0.08f + 0.5f * (kmh - speed()) / kKmh, 0.08f, 1.0f); }
  /// Full throttle straight ahead until `kmh`; false if it is not reached within `limit` seconds.
  bool accelerateTo(float kmh, float limit = 90) {
    // The speed is tested before each frame, so the loop ends at the first frame on or above the
    // target, often slightly over it.
    for (int n = frames(limit); n > 0 && speed() < kmh; --n) step(1, 0, false);
    return speed() >= kmh;
  }

  // Length of the whole velocity, so it has no sign and includes sideways and vertical motion;
  // forwardSpeed() goes negative when the bus rolls back.
  float speed() const { return body_->velocity().magnitude() * kKmh; }
  float forwardSpeed() const { return Vec3::Dot(body_->velocity(), car_->transform().forward()) * kKmh; }
  float shown() const { return dash_ ? dash_->speed : 0; }
  float time() const { return t_; }
  Vec3 position() const { return car_->transform().position(); }
  float yawRate() const { return yawRate_; }
  /// Positive with the right side up.
  float roll() const { return std::asin(std::clamp(car_->transform().right().y, -1.0f, 1.0f)) * kRad2Deg; }
  float uprightness() const { return car_->transform().up().y; }
  WheelCollider& wheel(int i) const { return *wheels_[i]; }
  const VehicleController2017& car() const { return *car_; }
  const RigidBody& body() const { return *body_; }
  GameObject& bus() const { return car_->gameObject(); }
  const std::vector<Sample>& trace() const { return trace_; }

  // Rounds, because a float quotient can land just below the whole number: 1.5 s has to give 90
  // frames, not 89.
  static int frames(float seconds) { return static_cast<int>(std::lround(seconds / kFrame)); }

 private:
  float heading() const {
    Vec3 f = car_->transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  void writeTrace() const {
    if (!setup_.csvFolder || trace_.empty()) return;
    std::error_code ec;
    // An error here is not reported by itself; if the folder is missing, the file does not open
    // and the stream test at the end speaks up.
    std::filesystem::create_directories(*setup_.csvFolder, ec);
    const UpgradeLevels& l = setup_.levels;
    // Bus, levels and manoeuvre all go into the name, so the runs of an --all sweep do not
    // overwrite each other, e.g. bus2_5-5-5_coast_down.csv.
    auto path =
        *setup_.csvFolder / ("bus" + std::to_string(setup_.bus) + "_" + std::to_string(l.engine) + "-" +
                             std::to_string(l.speed) + "-" + std::to_string(l.brake) + "_" + name_ + ".csv");
    std::ofstream out(path);
    out << "time,x,y,z,speed_kmh,yaw_rate_deg_s,roll_deg";
    for (const char* what : {"load_N", "slip_forward", "slip_sideways"})
      for (int i = 0; i < 4; ++i) out << "," << what << i;
    out << "\n";
    for (const Sample& s : trace_) {
      out << s.t << "," << s.position.x << "," << s.position.y << "," << s.position.z << "," << s.speed << ","
          << s.yawRate << "," << s.roll;
      for (const float* v : {s.load, s.slipF, s.slipS})
        for (int i = 0; i < 4; ++i) out << "," << v[i];
      out << "\n";
    }
    if (!out) std::cerr << "busgame: cannot write " << path.string() << "\n";
  }

  const ProvingSetup& setup_;
  std::string name_;
  std::unique_ptr<engine::Runtime> rt_;
  VehicleController2017* car_ = nullptr;
  kmh* dash_ = nullptr;
  RigidBody* body_ = nullptr;
  WheelCollider* wheels_[4] = {};
  std::vector<Sample> trace_;
  std::string error_;
  float t_ = 0, yaw_ = 0, yawRate_ = 0;
};

/// Power at the driven wheels, kW: their motor force times the speed of the bus.
float wheelPower(Run& r) {
  // Torque over radius is the push at the tyre in newtons, and newtons times m/s are watts: 10000
  // N at 36 km/h is 10000 * 10 / 1000 = 100 kW. The floor on the radius avoids dividing by zero.
  float force = 0;
  for (int i : {2, 3}) force += r.wheel(i).motorTorque / std::max(0.01f, r.wheel(i).radius);
  return force * r.forwardSpeed() / kKmh / 1000;
}

// Times a standing start, so it needs a Run that has not been driven yet. The clock starts after
// the springs have settled.
void acceleration(Run& r, ProvingFigures& f) {
  r.hold(kSettle, 0, 0, false);
  float start = r.time();
  float best = 0, bestAt = start;
  f.gears = r.car().numberOfGears;
  int highest = r.car().currentGear;
  // Full throttle until the speed has stopped rising for a while.
  while (r.time() - bestAt < 8 && r.time() - start < 180) {
    r.step(1, 0, false);
    float v = r.speed();
    // Filled only at the first crossing, so a later dip and return does not change the time.
    if (!f.to50 && v >= 50) f.to50 = r.time() - start;
    if (!f.to80 && v >= 80) f.to80 = r.time() - start;
    // Only a gain of more than 0.05 km/h restarts the eight-second wait; with any gain counting,
    // tiny creep could stretch the loop to its limit of 180 s.
    if (v > best + 0.05f) best = v, bestAt = r.time();
    f.topSpeed = std::max(f.topSpeed, v);
    f.topSpeedShown = std::max(f.topSpeedShown, r.shown());
    f.power = std::max(f.power, wheelPower(r));
    highest = std::max(highest, r.car().currentGear);
  }
  // Gears are taken one at a time, so every gear up to the highest was used.
  f.gearsUsed = highest + 1;
  // A minute more with the gas held: a bus at its top speed keeps its gear.
  int changes = 0, gear = r.car().currentGear;
  for (int n = Run::frames(60); n > 0; --n) {
    r.step(1, 0, false);
    // A change up and the change back down count as two, so hunting between gears adds up.
    if (r.car().currentGear != gear) ++changes, gear = r.car().currentGear;
    f.topSpeed = std::max(f.topSpeed, r.speed());
    f.topSpeedShown = std::max(f.topSpeedShown, r.shown());
  }
  // The loop lasted 60 s, so the count is already a rate per minute.
  f.shiftsPerMinute = static_cast<float>(changes);
}

/// The BRAKE button holds the bus on the slope, then lets go with the gas held.
HillStart hillStart(Run& r, float limit) {
  HillStart h;
  r.hold(2, 0, 0, true);
  // Taken while the button still holds the bus. It faces up the slope, so its forward axis is the
  // uphill direction.
  Vec3 from = r.position(), uphill = r.bus().transform().forward();
  float start = r.time();
  // If the limit runs out first, to10 stays unset, which outOfRange treats as a failure.
  for (int n = Run::frames(limit); n > 0; --n) {
    r.step(1, 0, false);
    // The sign is turned so that rolling back counts: 0.3 m down the slope gives 0.3, while
    // climbing gives a negative value and leaves the maximum alone.
    h.rollback = std::max(h.rollback, -Vec3::Dot(r.position() - from, uphill));
    if (r.forwardSpeed() >= 10) {
      h.to10 = r.time() - start;
      break;
    }
  }
  return h;
}

/// Reaches 5 km/h uphill within 15 s of a full-gas start.
bool startsOn(const ProvingSetup& setup, float slope) {
  Run r(setup, "start_" + std::to_string(static_cast<int>(slope)), slope);
  if (!r.ok()) return false;
  r.hold(2, 0, 0, true);
  for (int n = Run::frames(15); n > 0; --n) {
    r.step(1, 0, false);
    if (r.forwardSpeed() >= 5) return true;
  }
  return false;
}

/// Whole percent, found by halving between a slope it starts on and one it does not.
float steepestStart(const ProvingSetup& setup) {
  // low is taken as startable without a test at 0, high has failed. This relies on a bus that
  // starts on one slope also starting on gentler ones. For a bus that manages 17 %: 30 fails, 15
  // starts, 22 and 18 fail, 16 and 17 start, and the result is 17.
  int low = 0, high = 60;
  if (startsOn(setup, static_cast<float>(high))) return static_cast<float>(high);
  while (high - low > 1) {
    int mid = (low + high) / 2;
    (startsOn(setup, static_cast<float>(mid)) ? low : high) = mid;
  }
  return static_cast<float>(low);
}

/// From 60 km/h: `motor` and `hand` are what the driver holds from the moment of the press, which
/// comes `late` seconds after the gas is let go (the distance counts from letting go).
StopFigures stop(Run& r, float motor, bool hand, float late = 0) {
  StopFigures s;
  r.hold(kSettle, 0, 0, false);
  if (!r.accelerateTo(60)) return s;
  float v0 = r.forwardSpeed();
  Vec3 from = r.position();
  // -1 marks a threshold not passed yet. The mean deceleration is taken between 80 % and 10 % of
  // the starting speed: from 60 km/h, between 48 and 6.
  float sb = -1, se = -1, vb = 0.8f * v0, ve = 0.1f * v0, travelled = 0;
  Vec3 last = from;
  // 0.25 s gives 15 frames of coasting before the press; with 0 the first frame already has the
  // pedals of the stop.
  int coast = Run::frames(late);
  for (int n = Run::frames(60); n > 0; --n, --coast) {
    if (coast > 0)
      r.step(0, 0, false);
    else
      r.step(motor, 0, hand);
    Vec3 p = r.position();
    // Summed frame by frame, so that a stop that curves counts its full path and not the straight
    // line.
    travelled += (p - last).magnitude();
    last = p;
    float v = r.forwardSpeed();
    if (sb < 0 && v <= vb) sb = travelled;
    if (se < 0 && v <= ve) se = travelled;
    // Slip is sampled only above 1 m/s, so the last moments before standstill do not set the peak,
    // and only on wheels that are braked and touch the ground.
    if (v / kKmh > 1)
      for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        if (r.wheel(i).brakeTorque > 0 && r.wheel(i).GetGroundHit(hit))
          s.peakSlip = std::max(s.peakSlip, std::fabs(hit.forwardSlip));
      }
    // The speed is signed, so a bus already pushed backwards by the reverse pedal ends the loop
    // too. The bound is 0.05 m/s, or 0.18 km/h.
    if (v <= 0.05f * kKmh) break;
  }
  s.distance = travelled;
  // From v² = 2 * a * s between the two marks. With 48 and 6 km/h, (2304 - 36) / 12.96 = 175, and
  // 14 m between the marks give 175 / 28 = 6.25 m/s².
  if (sb >= 0 && se > sb) s.mfdd = ((vb * vb - ve * ve) / (kKmh * kKmh)) / (2 * (se - sb));
  return s;
}

/// Circle through points in the ground plane (least squares); its diameter.
float fittedDiameter(const std::vector<Vec3>& points) {
  double sx = 0, sz = 0, n = static_cast<double>(points.size());
  if (points.size() < 3) return 0;
  for (const Vec3& p : points) sx += p.x, sz += p.z;
  // Sums are taken about the mean point, which leaves two linear equations for the centre.
  double mx = sx / n, mz = sz / n, suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
  for (const Vec3& p : points) {
    double u = p.x - mx, v = p.z - mz;
    suu += u * u, svv += v * v, suv += u * v;
    suuu += u * u * u, svvv += v * v * v, suvv += u * v * v, svuu += v * u * u;
  }
  double a = 0.5 * (suuu + suvv), b = 0.5 * (svvv + svuu), det = suu * svv - suv * suv;
  // Points on one line, or all in one spot, fix no circle and bring the determinant to about zero.
  if (std::fabs(det) < 1e-12) return 0;
  double uc = (a * svv - b * suv) / det, vc = (b * suu - a * suv) / det;
  // The squared radius is the centre's squared offset from the mean plus the mean squared distance
  // of the points. Four points at distance 1 around the origin give 0 + 4 / 4, so a diameter of 2.
  return static_cast<float>(2 * std::sqrt(uc * uc + vc * vc + (suu + svv) / n));
}

float turningCircle(Run& r) {
  constexpr float kWalk = 5;
  r.hold(kSettle, 0, 0, false);
  // These eight seconds are not recorded, so the path of turning in does not spoil the fit.
  for (int n = Run::frames(8); n > 0; --n) r.step(r.cruise(kWalk), 1, false);
  // Steering right, the left front tyre runs outside.
  std::vector<Vec3> outer;
  // The points need not close the circle: 30 s at 5 km/h cover about 42 m, two thirds of the way
  // round a circle 20 m across, and the fit works from that arc.
  for (int n = Run::frames(30); n > 0; --n) {
    r.step(r.cruise(kWalk), 1, false);
    WheelHit hit;
    if (r.wheel(0).GetGroundHit(hit)) outer.push_back(hit.point);
  }
  return fittedDiameter(outer);
}

// Holds full right lock for eight seconds and keeps the highest averaged lateral acceleration
// together with the roll of that same window, so the two belong together.
CornerFigures corner(Run& r, float kmh) {
  CornerFigures c;
  r.hold(kSettle, 0, 0, false);
  if (!r.accelerateTo(kmh)) return c;
  // Two seconds straight at the speed, so that the turn starts from it and not from an overshoot.
  for (int n = Run::frames(2); n > 0; --n) r.step(r.cruise(kmh), 0, false);
  c.entry = r.speed();
  // A second of the bus settling into the turn, then the best one-second average.
  std::vector<std::pair<float, float>> window;  // lateral acceleration, roll
  int settle = Run::frames(1.0f), span = Run::frames(1.0f);
  for (int n = 0; n < Run::frames(8); ++n) {
    r.step(r.cruise(kmh), 1, false);
    // Both flags stay set once raised, and they include the first second, which the averages leave
    // out.
    for (int i = 0; i < 4; ++i) c.wheelLifted |= !r.wheel(i).isGrounded;
    // The up axis has a vertical part below 0.5 once the bus leans more than 60 degrees.
    c.rolledOver |= r.uprightness() < 0.5f;
    if (n < settle) continue;
    // Lateral acceleration is speed times yaw rate in radians: 30 km/h at 20 degrees per second is
    // 8.33 * 0.349, about 2.9 m/s².
    window.emplace_back(r.speed() / kKmh * std::fabs(r.yawRate()) * kDeg2Rad, std::fabs(r.roll()));
    // The window slides over 60 frames; no average is taken until it is full, so the division by
    // span is right.
    if (static_cast<int>(window.size()) > span) window.erase(window.begin());
    if (static_cast<int>(window.size()) < span) continue;
    float a = 0, roll = 0;
    for (auto [x, y] : window) a += x, roll += y;
    a /= static_cast<float>(span), roll /= static_cast<float>(span);
    if (a > c.lateral) c.lateral = a, c.roll = roll;
  }
  return c;
}

float coastDown(Run& r) {
  r.hold(kSettle, 0, 0, false);
  // Going to 55 puts the end of the throttle before the timed stretch from 52 to 48 km/h, which is
  // centred on 50.
  if (!r.accelerateTo(55)) return 0;
  float t52 = -1, t48 = -1;
  for (int n = Run::frames(20); n > 0 && t48 < 0; --n) {
    r.step(0, 0, false);
    if (t52 < 0 && r.speed() <= 52) t52 = r.time();
    if (t52 >= 0 && r.speed() <= 48) t48 = r.time();
  }
  // 4 km/h are 1.11 m/s, so 5 s between the marks give 0.22 m/s². If 48 is not reached in 20 s,
  // t48 is still -1 and the result is 0.
  return t48 > t52 ? (4 / kKmh) / (t48 - t52) : 0;
}

/// The BRAKE button held from the start; the bus holds when it creeps less than 5 cm in 5 s.
bool holdsOnSlope(Run& r) {
  r.hold(2, 0, 0, true);
  // Taken after two seconds, so that the springs settling does not count as creep.
  Vec3 settled = r.position();
  r.hold(5, 0, 0, true);
  return (r.position() - settled).magnitude() < 0.05f;
}

std::string seconds(const std::optional<float>& s) {
  if (!s) return "not reached";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", static_cast<double>(*s));
  return buf;
}

// Takes one level or three with commas: 4 becomes 4, 4, 4. Two numbers or a negative one are
// refused, and l is written only on success.
bool parseLevels(const std::string& text, UpgradeLevels& l) {
  int v[3] = {};
  const char* p = text.data();
  const char* end = p + text.size();
  int count = 0;
  while (count < 3) {
    auto [q, ec] = std::from_chars(p, end, v[count]);
    if (ec != std::errc() || v[count] < 0) return false;
    ++count;
    p = q;
    if (p == end) break;
    if (*p != ',') return false;
    ++p;
  }
  if (p != end) return false;
  if (count == 1)
    v[1] = v[2] = v[0];  // one number: every upgrade at that level
  else if (count != 3)
    return false;
  l = {v[0], v[1], v[2]};
  return true;
}

/// The bus as it stands: its body's length, its mass and the distance between its axles.
void measureBus(Run& r, ProvingFigures& f) {
  if (const BoxCollider* box = r.bus().getComponent<BoxCollider>()) f.length = box->size.z;
  f.mass = r.body().mass();
  // Projecting onto the forward axis keeps the lengthwise gap and drops any sideways or height
  // difference between the two wheels.
  Vec3 axles = r.wheel(0).transform().position() - r.wheel(2).transform().position();
  f.wheelbase = std::fabs(Vec3::Dot(axles, r.bus().transform().forward()));
}

}  // namespace

// Gives no figures at all as soon as one job cannot spawn the bus; error then holds the reason and
// the logged messages.
std::optional<ProvingFigures> runProvingGround(const ProvingSetup& setup, std::string& error) {
  ProvingFigures f;
  using Manoeuvre = std::function<void(Run&)>;
  struct Job {
    const char* name;
    float slope, yaw;
    Manoeuvre run;
  };
  const Job jobs[] = {
      {"acceleration", 0, 0, [&](Run& r) { acceleration(r, f); }},
      {"brake_button", 0, 0, [&](Run& r) { f.brakeButton = stop(r, 0, true); }},
      {"brake_button_late", 0, 0, [&](Run& r) { f.brakeLate = stop(r, 0, true, 0.25f); }},
      {"reverse_pedal", 0, 0, [&](Run& r) { f.reversePedal = stop(r, -1, false); }},
      {"lift_off", 0, 0, [&](Run& r) { f.liftOff = stop(r, 0, false); }},
      {"hill_start_12", 12, 0, [&](Run& r) { f.hill12 = hillStart(r, 30); }},
      {"turning_circle", 0, 0, [&](Run& r) { f.turningCircle = turningCircle(r); }},
      {"full_lock_30", 0, 0, [&](Run& r) { f.at30 = corner(r, 30); }},
      {"full_lock_50", 0, 0, [&](Run& r) { f.at50 = corner(r, 50); }},
      {"coast_down", 0, 0, [&](Run& r) { f.coastDown = coastDown(r); }},
      {"slope_facing_up", 10, 0, [&](Run& r) { f.holdsFacingUp = holdsOnSlope(r); }},
      {"slope_facing_down", 10, 180, [&](Run& r) { f.holdsFacingDown = holdsOnSlope(r); }},
  };
  for (const Job& job : jobs) {
    // Built inside the loop, so the trace of one job is written before the next one begins.
    Run r(setup, job.name, job.slope, job.yaw);
    if (!r.ok()) {
      error =
          "bus " + std::to_string(setup.bus) + " could not be spawned on the proving ground\n" + r.error();
      return std::nullopt;
    }
    // Measured once, before the first manoeuvre moves the bus.
    if (&job == &jobs[0]) measureBus(r, f);
    job.run(r);
  }
  // Builds up to seven Runs of its own: one at 60 % and at most six while halving.
  f.steepestStart = steepestStart(setup);
  return f;
}

namespace {

std::string num(float v, const char* unit, int digits = 1) {
  char buf[48];
  // An empty unit picks the short format; printf ignores the argument left over.
  std::snprintf(buf, sizeof buf, *unit ? "%.*f %s" : "%.*f", digits, static_cast<double>(v), unit);
  return buf;
}

// Padded by characters, not bytes: the units have a few that take two.
std::string pad(const std::string& text, std::size_t width) {
  std::size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: m/s² has 5 bytes
  // but 4 characters, so a width of 5 adds one space.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  // Text wider than the column is not cut, and the test keeps the unsigned subtraction from
  // wrapping.
  return text + std::string(width > chars ? width - chars : 0, ' ');
}

std::string gearsText(const ProvingFigures& f) {
  return std::to_string(f.gearsUsed) + " of " + std::to_string(f.gears);
}

std::string hillText(const HillStart& h) { return seconds(h.to10) + ", rolls back " + num(h.rollback, "m", 2); }

}  // namespace

// An empty result means that every check passed.
std::vector<std::string> outOfRange(const ProvingFigures& f) {
  std::vector<std::string> out;
  auto check = [&](bool ok, const char* what) {
    if (!ok) out.emplace_back(what);
  };
  // An unset time fails here before its value is read.
  check(f.to50 && *f.to50 >= 12 && *f.to50 <= 20, "0-50");
  check(f.topSpeed >= 70 && f.topSpeed <= 100, "top speed");
  check(f.gears > 0 && f.gearsUsed == f.gears, "gears used");
  check(f.shiftsPerMinute <= 1, "shifts at top speed");
  check(f.hill12.to10 && *f.hill12.to10 <= 15, "hill start");
  check(f.hill12.rollback < 0.5f, "roll-back");
  check(f.steepestStart >= 12, "steepest start");
  // A distance of 0 fails too, so it cannot pass for a very short stop.
  check(f.brakeButton.distance > 0 && f.brakeButton.distance <= 36.7f, "BRAKE stop");
  check(f.brakeButton.mfdd >= 5.5f, "BRAKE deceleration");
  check(!f.brakeButton.locked(), "BRAKE slides");
  check(f.turningCircle >= 15 && f.turningCircle <= 26, "turning circle");
  check(!f.at30.wheelLifted && !f.at50.rolledOver, "full lock");
  check(f.holdsFacingUp && f.holdsFacingDown, "BRAKE on a slope");
  return out;
}

void printProvingTable(std::ostream& out, const ProvingSetup& s, const ProvingFigures& f) {
  auto stopText = [&](const StopFigures& st) {
    return num(st.distance, "m") + ", MFDD " + num(st.mfdd, "m/s²", 2) +
           (st.locked() ? ", wheels slide" : "") + ", grip used " + num(st.peakSlip, "", 2);
  };
  auto cornerText = [&](const CornerFigures& c) {
    std::string t = "from " + num(c.entry, "km/h") + ": " + num(c.lateral, "m/s²", 2) + ", roll " +
                    num(c.roll, "°") + " (" + num(c.rollPerG(), "°/g") + ")";
    if (c.rolledOver) return t + ", ROLLED OVER";
    return t + (c.wheelLifted ? ", a wheel lifts" : ", all wheels down");
  };
  struct Row {
    const char* what;
    std::string value;
    const char* target;
  };
  // Where a target gives numbers, they repeat the limits of outOfRange as text, so a change has to
  // be made in both places.
  const Row rows[] = {
      {"bus", num(f.length, "m") + " long, " + num(f.mass / 1000, "t") + ", wheelbase " + num(f.wheelbase, "m", 2),
       ""},
      {"0-50 km/h", seconds(f.to50), "12-20 s"},
      {"0-80 km/h", seconds(f.to80), ""},
      {"top speed", num(f.topSpeed, "km/h") + " (dashboard " + num(f.topSpeedShown, "km/h") + ")",
       "70-100 km/h"},
      {"power at the wheels", num(f.power, "kW", 0), ""},
      {"gears used to top speed", gearsText(f), "all"},
      {"gear changes at top speed", num(f.shiftsPerMinute, "a minute", 0), "<= 1 a minute"},
      {"start on 12 %, to 10 km/h", hillText(f.hill12), "<= 15 s, < 0.5 m"},
      {"steepest start", num(f.steepestStart, "%", 0), ">= 12 %"},
      {"stop from 60, BRAKE", stopText(f.brakeButton), "<= 36.7 m, >= 5.5 m/s², no slide"},
      {"stop from 60, BRAKE 0.25 s late", stopText(f.brakeLate), ""},
      {"stop from 60, reverse pedal", stopText(f.reversePedal), ""},
      {"stop from 60, gas let go", stopText(f.liftOff), ""},
      {"turning circle", num(f.turningCircle, "m"), "15-26 m"},
      {"full lock at 30 km/h", cornerText(f.at30), "several °/g"},
      {"full lock at 50 km/h", cornerText(f.at50), "stays on its wheels"},
      {"coast-down at 50 km/h", num(f.coastDown, "m/s²", 2), ""},
      {"BRAKE on 10 % slope",
       std::string("facing up ") + (f.holdsFacingUp ? "holds" : "SLIPS") + ", facing down " +
           (f.holdsFacingDown ? "holds" : "SLIPS"),
       "holds"},
  };
  out << "Bus" << s.bus << ", upgrades engine " << s.levels.engine << ", speed " << s.levels.speed
      << ", brake " << s.levels.brake << "\n";
  for (const Row& r : rows)
    out << "  " << pad(r.what, 32) << " " << pad(r.value, 64) << " " << r.target << "\n";
}

namespace {
struct Column {
  const char* head;
  std::size_t width;
  std::function<std::string(const ProvingSetup&, const ProvingFigures&)> value;
};

// The header and the lines share this list, which keeps titles and values aligned. The lvl column
// shows the engine level alone, enough for a sweep where all three are equal.
const std::vector<Column>& columns() {
  // Copied into the lambdas that use it, because the static list outlives this local.
  auto opt = [](const std::optional<float>& v) { return v ? num(*v, "") : std::string("-"); };
  static const std::vector<Column> c = {
      {"bus", 4, [](auto& s, auto&) { return std::to_string(s.bus); }},
      {"lvl", 4, [](auto& s, auto&) { return std::to_string(s.levels.engine); }},
      {"m", 5, [](auto&, auto& f) { return num(f.length, ""); }},
      {"t", 5, [](auto&, auto& f) { return num(f.mass / 1000, ""); }},
      {"kW", 5, [](auto&, auto& f) { return num(f.power, "", 0); }},
      {"0-50 s", 7, [opt](auto&, auto& f) { return opt(f.to50); }},
      {"top km/h", 9, [](auto&, auto& f) { return num(f.topSpeed, ""); }},
      {"gears", 7, [](auto&, auto& f) { return gearsText(f); }},
      {"shift/min", 10, [](auto&, auto& f) { return num(f.shiftsPerMinute, "", 0); }},
      {"12% s", 6, [opt](auto&, auto& f) { return opt(f.hill12.to10); }},
      {"back m", 7, [](auto&, auto& f) { return num(f.hill12.rollback, "", 2); }},
      {"max %", 6, [](auto&, auto& f) { return num(f.steepestStart, "", 0); }},
      {"BRAKE m", 8, [](auto&, auto& f) { return num(f.brakeButton.distance, ""); }},
      {"m/s²", 5, [](auto&, auto& f) { return num(f.brakeButton.mfdd, "", 2); }},
      {"late m", 7, [](auto&, auto& f) { return num(f.brakeLate.distance, ""); }},
      {"lift m", 7, [](auto&, auto& f) { return num(f.liftOff.distance, ""); }},
      {"circle m", 9, [](auto&, auto& f) { return num(f.turningCircle, ""); }},
      {"roll °/g", 9, [](auto&, auto& f) { return num(f.at50.rollPerG(), ""); }},
  };
  return c;
}
}  // namespace

void printProvingHeader(std::ostream& out) {
  for (const Column& c : columns()) out << pad(c.head, c.width) << " ";
  out << "in range\n";
}

void printProvingLine(std::ostream& out, const ProvingSetup& s, const ProvingFigures& f) {
  for (const Column& c : columns()) out << pad(c.value(s, f), c.width) << " ";
  std::vector<std::string> bad = outOfRange(f);
  if (bad.empty()) out << "yes";
  for (std::size_t i = 0; i < bad.size(); ++i) out << (i ? ", " : "NO: ") << bad[i];
  out << "\n";
}

int busModelCount(const std::filesystem::path& sceneFolder) {
  // Stops at the first missing number: with Bus0, Bus1 and Bus3 the answer is 2.
  int n = 0;
  while (std::filesystem::exists(sceneFolder / "prefabs" / ("Bus" + std::to_string(n) + ".json"))) ++n;
  return n;
}

// Returns 0 when the runs were made, 1 when a bus could not be spawned and 2 for wrong arguments.
// Figures out of range are printed but do not change the code.
int provingGroundCommand(const std::filesystem::path& sceneFolder, const std::vector<std::string>& args) {
  ProvingSetup setup;
  setup.sceneFolder = sceneFolder;
  std::optional<int> bus;
  auto usage = [](const std::string& why) {
    std::cerr << "busgame: " << why
              << "\nusage: busgame proving-ground [--bus N] [--levels E,S,B] [--all] [--csv DIR]\n";
    return 2;
  };
  bool all = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--all") {
      all = true;
      continue;
    }
    if (a != "--bus" && a != "--levels" && a != "--csv") return usage("unknown argument " + a);
    if (i + 1 >= args.size()) return usage(a + " needs a value");
    // Moves i past the value, so the loop does not take it for an option.
    const std::string& v = args[++i];
    if (a == "--bus") {
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // The pointer test refuses text after the digits, such as 3x.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) return usage("--bus takes a bus number");
      bus = n;
    } else if (a == "--levels") {
      if (!parseLevels(v, setup.levels)) return usage("--levels takes E,S,B (or one level for all three)");
    } else {
      setup.csvFolder = v;
    }
  }
  int count = busModelCount(sceneFolder);
  // Numbers run from 0 to count - 1, so with four models bus 4 is refused.
  if (bus && *bus >= count) return usage("there is no bus " + std::to_string(*bus));
  int first = bus.value_or(0), last = bus.value_or(count - 1);
  if (all) {
    // Every level the garage sells, each upgrade at that level.
    printProvingHeader(std::cout);
    for (int b = first; b <= last; ++b)
      for (int level = 0; level <= kTopLevel; ++level) {
        setup.bus = b;
        // Replaces whatever --levels gave.
        setup.levels = {level, level, level};
        std::string error;
        auto figures = runProvingGround(setup, error);
        if (!figures) {
          std::cerr << "busgame: " << error;
          return 1;
        }
        printProvingLine(std::cout, setup, *figures);
        // A line takes many simulated runs, so it is pushed out as soon as it is ready.
        std::cout.flush();
      }
    return 0;
  }
  for (int b = first; b <= last; ++b) {
    setup.bus = b;
    std::string error;
    auto figures = runProvingGround(setup, error);
    if (!figures) {
      std::cerr << "busgame: " << error;
      return 1;
    }
    printProvingTable(std::cout, setup, *figures);
  }
  return 0;
}

}  // namespace bus::app
