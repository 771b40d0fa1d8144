#include "engine/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Runtime.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"

namespace bus::engine {

namespace {

bool tokenize(std::string_view line, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      auto end = line.find('"', i + 1);
      if (end == std::string_view::npos) return false;
      out.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

bool toFloat(const std::string& s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool toInt(const std::string& s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool toPhase(const std::string& s, TouchPhase& p) {
  static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                              {"moved", TouchPhase::Moved},
                                                              {"stationary", TouchPhase::Stationary},
                                                              {"ended", TouchPhase::Ended},
                                                              {"canceled", TouchPhase::Canceled}};
  for (auto [name, phase] : phases)
    if (s == name) {
      p = phase;
      return true;
    }
  return false;
}

/// Checks the arguments of one action; empty when they are fine.
std::string checkArgs(const std::string& action, const std::vector<std::string>& a) {
  Key k;
  float f;
  int n;
  TouchPhase p;
  auto count = [&](std::size_t want) { return a.size() == want; };
  if (action == "key")
    return count(2) && parseKey(a[0], k) && (a[1] == "down" || a[1] == "up") ? ""
                                                                             : "expected: key <Key> down|up";
  if (action == "tap") return count(1) && parseKey(a[0], k) ? "" : "expected: tap <Key>";
  if (action == "axis") return count(2) && toFloat(a[1], f) ? "" : "expected: axis \"<Name>\" <value>";
  if (action == "mouse")
    return count(2) && toInt(a[0], n) && n >= 0 && n < 3 && (a[1] == "down" || a[1] == "up")
               ? ""
               : "expected: mouse <0|1|2> down|up";
  if (action == "pointer")
    return count(2) && toFloat(a[0], f) && toFloat(a[1], f) ? "" : "expected: pointer <x> <y>";
  if (action == "touch")
    return count(4) && toInt(a[0], n) && toPhase(a[1], p) && toFloat(a[2], f) && toFloat(a[3], f)
               ? ""
               : "expected: touch <id> began|moved|stationary|ended|canceled <x> <y>";
  if (action == "accel")
    return count(3) && toFloat(a[0], f) && toFloat(a[1], f) && toFloat(a[2], f)
               ? ""
               : "expected: accel <x> <y> <z>";
  if (action == "press" || action == "down" || action == "up")
    return count(1) ? "" : "expected: " + action + " <Object/Path>";
  if (action == "type") return count(2) ? "" : "expected: type <Object/Path> \"<text>\"";
  if (action == "choose") return count(2) && toInt(a[1], n) ? "" : "expected: choose <Object/Path> <index>";
  if (action == "slide") return count(2) && toFloat(a[1], f) ? "" : "expected: slide <Object/Path> <value>";
  return "unknown action \"" + action + "\"";
}

}  // namespace

bool InputScript::parse(std::string_view text, float frameSeconds, InputScript& out, std::string& error) {
  out = InputScript{};
  std::size_t lineNo = 0, pos = 0;
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::vector<std::string> words;
    if (!tokenize(line, words)) {
      error = "line " + std::to_string(lineNo) + ": unclosed quote";
      return false;
    }
    if (words.empty()) continue;
    Event e;
    e.line = static_cast<int>(lineNo);
    const std::string& when = words[0];
    float seconds;
    if (when.size() > 1 && when.back() == 's' && toFloat(when.substr(0, when.size() - 1), seconds) &&
        seconds >= 0) {
      e.frame = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
    } else if (!toInt(when, e.frame) || e.frame < 1) {
      error =
          "line " + std::to_string(lineNo) + ": \"" + when + "\" is not a frame number or a time like 2.5s";
      return false;
    }
    if (words.size() < 2) {
      error = "line " + std::to_string(lineNo) + ": no action";
      return false;
    }
    e.action = words[1];
    e.args.assign(words.begin() + 2, words.end());
    if (std::string problem = checkArgs(e.action, e.args); !problem.empty()) {
      error = "line " + std::to_string(lineNo) + ": " + problem;
      return false;
    }
    out.events_.push_back(std::move(e));
    if (end == text.size()) break;
  }
  std::stable_sort(out.events_.begin(), out.events_.end(),
                   [](const Event& a, const Event& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::load(const std::filesystem::path& file, float frameSeconds, InputScript& out,
                       std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!parse(text.str(), frameSeconds, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

void InputScript::apply(Runtime& runtime) {
  Input& in = runtime.inputState();
  for (Key k : releaseNext_) in.setKey(k, false);
  releaseNext_.clear();
  // Touches that ended last frame are gone; the others rest unless this frame moves them.
  std::erase_if(touches_, [](const auto& t) {
    return t.second.phase == TouchPhase::Ended || t.second.phase == TouchPhase::Canceled;
  });
  for (auto& [id, t] : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  int frame = runtime.time().frameCount + 1;
  while (next_ < events_.size() && events_[next_].frame <= frame) run(events_[next_++], runtime);
  std::vector<Touch> list;
  for (const auto& [id, t] : touches_) list.push_back(t);
  in.setTouches(std::move(list));
}

void InputScript::run(const Event& e, Runtime& runtime) {
  Input& in = runtime.inputState();
  const auto& a = e.args;
  Key k{};
  float x = 0, y = 0, z = 0;
  int n = 0;
  if (e.action == "key") {
    parseKey(a[0], k);
    in.setKey(k, a[1] == "down");
  } else if (e.action == "tap") {
    parseKey(a[0], k);
    in.setKey(k, true);
    releaseNext_.push_back(k);
  } else if (e.action == "axis") {
    toFloat(a[1], x);
    in.setAxis(a[0], x);
  } else if (e.action == "mouse") {
    toInt(a[0], n);
    in.setMouseButton(n, a[1] == "down");
  } else if (e.action == "pointer") {
    toFloat(a[0], x);
    toFloat(a[1], y);
    in.setMousePosition({x, y});
  } else if (e.action == "touch") {
    toInt(a[0], n);
    TouchPhase phase{};
    toPhase(a[1], phase);
    toFloat(a[2], x);
    toFloat(a[3], y);
    auto it = touches_.find(n);
    Vec2 previous = it != touches_.end() ? it->second.position : Vec2{x, y};
    touches_[n] = Touch{n, {x, y}, Vec2{x, y} - previous, phase};
  } else if (e.action == "accel") {
    toFloat(a[0], x);
    toFloat(a[1], y);
    toFloat(a[2], z);
    in.setAcceleration({x, y, z});
  } else {
    widgetAction(e, runtime);
  }
}

void InputScript::widgetAction(const Event& e, Runtime& runtime) {
  const auto& a = e.args;
  GameObject* o = runtime.scene().find(a[0]);
  auto missing = [&](const char* what) {
    runtime.log().warning("input script line " + std::to_string(e.line) + ": no active " + what + " at \"" +
                          a[0] + "\"");
  };
  runtime.log().info(e.action + " " + a[0] + (a.size() > 1 ? " " + a[1] : ""));
  if (e.action == "press") {
    if (auto* b = o ? o->getComponent<Button>() : nullptr)
      b->press();
    else if (auto* t = o ? o->getComponent<Toggle>() : nullptr)
      t->press();
    else
      missing("button or toggle");
  } else if (e.action == "down" || e.action == "up") {
    auto* t = o ? o->getComponent<EventTrigger>() : nullptr;
    if (!t) return missing("pointer events");
    if (e.action == "down")
      t->down();
    else
      t->up();
  } else if (e.action == "type") {
    if (auto* f = o ? o->getComponent<InputField>() : nullptr)
      f->type(a[1]);
    else
      missing("input field");
  } else if (e.action == "choose") {
    int n = 0;
    toInt(a[1], n);
    if (auto* d = o ? o->getComponent<Dropdown>() : nullptr)
      d->choose(n);
    else
      missing("drop-down list");
  } else if (e.action == "slide") {
    float v = 0;
    toFloat(a[1], v);
    if (auto* sl = o ? o->getComponent<Slider>() : nullptr)
      sl->drag(v);
    else
      missing("slider");
  }
}

}  // namespace bus::engine
