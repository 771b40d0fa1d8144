#include "engine/input/InputEvent.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace bus::engine {

namespace {

constexpr std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                          {"moved", TouchPhase::Moved},
                                                          {"stationary", TouchPhase::Stationary},
                                                          {"ended", TouchPhase::Ended},
                                                          {"canceled", TouchPhase::Canceled}};

bool toPhase(const std::string& s, TouchPhase& p) {
  for (auto [name, phase] : kPhases)
    if (s == name) {
      p = phase;
      return true;
    }
  return false;
}

const char* phaseName(TouchPhase p) {
  for (auto [name, phase] : kPhases)
    if (p == phase) return name;
  return "began";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

using Kind = InputEvent::Kind;

struct Action {
  const char* name;
  Kind kind;
  const char* usage;
};
constexpr Action kActions[] = {
    {"key", Kind::Key, "key <Key> down|up"},
    {"axis", Kind::Axis, "axis \"<Name>\" <value>"},
    {"mouse", Kind::Mouse, "mouse <0|1|2> down|up"},
    {"pointer", Kind::Pointer, "pointer <x> <y>"},
    {"touch", Kind::Touch, "touch <id> began|moved|stationary|ended|canceled <x> <y>"},
    {"accel", Kind::Accel, "accel <x> <y> <z>"},
    {"press", Kind::Press, "press <Object/Path>"},
    {"down", Kind::Down, "down <Object/Path>"},
    {"up", Kind::Up, "up <Object/Path>"},
    {"type", Kind::Type, "type <Object/Path> \"<text>\""},
    {"choose", Kind::Choose, "choose <Object/Path> <index>"},
    {"slide", Kind::Slide, "slide <Object/Path> <value>"},
    {"hit", Kind::Hit, "hit <Object/Path> <speed>"},
    {"ground", Kind::Ground, "ground <Wheel/Path> <forwardSlip> <sidewaysSlip> [<Collider/Path>] | ground <Wheel/Path> none"},
    {"button", Kind::OverlayButton, "button \"<label>\""},
    {"close-ad", Kind::CloseAd, "close-ad"},
};

const Action& actionOf(Kind k) {
  for (const Action& a : kActions)
    if (a.kind == k) return a;
  return kActions[0];
}

bool upDown(const std::string& s, bool& down) {
  if (s != "down" && s != "up") return false;
  down = s == "down";
  return true;
}

}  // namespace

InputEvent InputEvent::keyEvent(Key k, bool down) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = k;
  e.down = down;
  return e;
}

InputEvent InputEvent::axisEvent(std::string name, float value) {
  InputEvent e;
  e.kind = Kind::Axis;
  e.name = std::move(name);
  e.x = value;
  return e;
}

InputEvent InputEvent::mouseEvent(int button, bool down) {
  InputEvent e;
  e.kind = Kind::Mouse;
  e.number = button;
  e.down = down;
  return e;
}

InputEvent InputEvent::pointerEvent(Vec2 p) {
  InputEvent e;
  e.kind = Kind::Pointer;
  e.x = p.x;
  e.y = p.y;
  return e;
}

InputEvent InputEvent::touchEvent(int finger, TouchPhase phase, Vec2 p) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.number = finger;
  e.phase = phase;
  e.x = p.x;
  e.y = p.y;
  return e;
}

InputEvent InputEvent::accelEvent(Vec3 a) {
  InputEvent e;
  e.kind = Kind::Accel;
  e.x = a.x;
  e.y = a.y;
  e.z = a.z;
  return e;
}

InputEvent InputEvent::objectEvent(Kind kind, std::string path) {
  InputEvent e;
  e.kind = kind;
  e.name = std::move(path);
  return e;
}

bool parseFloat(std::string_view s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool parseInt(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string exactFloat(float v) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
  return ec == std::errc() ? std::string(buf, p) : "0";
}

bool splitWords(std::string_view line, std::vector<std::string>& out) {
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      std::string word;
      for (++i;; ++i) {
        if (i >= line.size()) return false;
        char d = line[i];
        if (d == '"') break;
        if (d != '\\') {
          word += d;
          continue;
        }
        if (++i >= line.size()) return false;
        char e = line[i];
        if (e == '"' || e == '\\') {
          word += e;
        } else if (e == 'n') {
          word += '\n';
        } else if (e == 'x' && i + 2 < line.size() && hexDigit(line[i + 1]) >= 0 &&
                   hexDigit(line[i + 2]) >= 0) {
          word += static_cast<char>(hexDigit(line[i + 1]) * 16 + hexDigit(line[i + 2]));
          i += 2;
        } else {
          return false;
        }
      }
      out.push_back(std::move(word));
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

std::string quoteWord(std::string_view word) {
  bool plain = !word.empty() && word.front() != '#' && word.front() != '"';
  for (unsigned char c : word)
    if (c <= ' ' || c == '"' || c == '\\' || c >= 0x7f) plain = false;
  if (plain) return std::string(word);
  std::string out = "\"";
  for (unsigned char c : word) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < ' ' || c >= 0x7f) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool parseEvent(const std::string& action, const std::vector<std::string>& a, InputEvent& e,
                std::string& error) {
  const Action* found = nullptr;
  for (const Action& act : kActions)
    if (action == act.name) found = &act;
  if (!found) {
    error = "unknown action \"" + action + "\"";
    return false;
  }
  e = InputEvent{};
  e.kind = found->kind;
  auto n = [&](std::size_t want) { return a.size() == want; };
  bool ok = false;
  switch (e.kind) {
    case Kind::Key:
      if (n(2) && !parseKey(a[0], e.key)) {
        error = "unknown key \"" + a[0] + "\"; expected: " + found->usage;
        return false;
      }
      ok = n(2) && upDown(a[1], e.down);
      break;
    case Kind::Axis:
      ok = n(2) && parseFloat(a[1], e.x);
      if (ok) e.name = a[0];
      break;
    case Kind::Mouse:
      ok = n(2) && parseInt(a[0], e.number) && e.number >= 0 && e.number < 3 && upDown(a[1], e.down);
      break;
    case Kind::Pointer:
      ok = n(2) && parseFloat(a[0], e.x) && parseFloat(a[1], e.y);
      break;
    case Kind::Touch:
      ok = n(4) && parseInt(a[0], e.number) && toPhase(a[1], e.phase) && parseFloat(a[2], e.x) &&
           parseFloat(a[3], e.y);
      break;
    case Kind::Accel:
      ok = n(3) && parseFloat(a[0], e.x) && parseFloat(a[1], e.y) && parseFloat(a[2], e.z);
      break;
    case Kind::CloseAd:
      ok = n(0);
      break;
    case Kind::Press:
    case Kind::Down:
    case Kind::Up:
    case Kind::OverlayButton:
      ok = n(1);
      break;
    case Kind::Type:
      ok = n(2);
      if (ok) e.text = a[1];
      break;
    case Kind::Choose:
      ok = n(2) && parseInt(a[1], e.number);
      break;
    case Kind::Slide:
      ok = n(2) && parseFloat(a[1], e.x);
      break;
    case Kind::Hit:
      ok = n(2) && parseFloat(a[1], e.x) && e.x >= 0;
      break;
    case Kind::Ground:
      if (n(2)) {
        ok = a[1] == "none";
      } else {
        ok = (n(3) || n(4)) && parseFloat(a[1], e.x) && parseFloat(a[2], e.y);
        e.down = true;
        if (ok && n(4)) e.text = a[3];
      }
      break;
  }
  if (!ok) {
    error = std::string("expected: ") + found->usage;
    return false;
  }
  if (e.kind >= Kind::Press) e.name = a[0];
  return true;
}

std::string formatEvent(const InputEvent& e) {
  std::string out = actionOf(e.kind).name;
  auto add = [&](std::string_view w) {
    out += ' ';
    out += quoteWord(w);
  };
  auto f = [](float v) { return exactFloat(v); };
  switch (e.kind) {
    case Kind::Key:
      add(keyName(e.key));
      add(e.down ? "down" : "up");
      break;
    case Kind::Axis:
      add(e.name);
      add(f(e.x));
      break;
    case Kind::Mouse:
      add(std::to_string(e.number));
      add(e.down ? "down" : "up");
      break;
    case Kind::Pointer:
      add(f(e.x));
      add(f(e.y));
      break;
    case Kind::Touch:
      add(std::to_string(e.number));
      add(phaseName(e.phase));
      add(f(e.x));
      add(f(e.y));
      break;
    case Kind::Accel:
      add(f(e.x));
      add(f(e.y));
      add(f(e.z));
      break;
    case Kind::CloseAd:
      break;
    case Kind::Press:
    case Kind::Down:
    case Kind::Up:
    case Kind::OverlayButton:
      add(e.name);
      break;
    case Kind::Type:
      add(e.name);
      add(e.text);
      break;
    case Kind::Choose:
      add(e.name);
      add(std::to_string(e.number));
      break;
    case Kind::Slide:
    case Kind::Hit:
      add(e.name);
      add(f(e.x));
      break;
    case Kind::Ground:
      add(e.name);
      if (!e.down) {
        add("none");
        break;
      }
      add(f(e.x));
      add(f(e.y));
      if (!e.text.empty()) add(e.text);
      break;
  }
  return out;
}

}  // namespace bus::engine
