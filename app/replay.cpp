/*
 * Turns a run into a list of frames, writes that list as a checksummed text file, and drives the
 * game from it again. Both ends hang a hook on the input layer: the recorder's copies each frame's
 * input into its list, the player's overwrites the live input with the stored one. Widget
 * operations go by object path instead, resolved against the scene at playback. Both sides seed
 * the random numbers as the first scene is built and hash the level state at frame end, so a
 * differing hash shows where the runs parted. The recorder must be armed, or the player started,
 * before that scene is built.
 */
#include "app/replay.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/graphics/camera.hpp"
#include "engine/navigation/navigation.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "state/constants.hpp"

namespace app {

namespace {
// The first line of the file. The loader also uses its length to find the version line, so the two
// must stay next to each other.
constexpr const char* kMagic = "metromorph-replay 1";

// Xors in each byte, then multiplies, wrapping at 64 bits, so the order of the bytes matters.
// Reading them as unsigned char gives the same result where plain char is signed. Files hold these
// values as checksum and checkpoints, so a changed constant makes existing recordings fail to
// load.
uint64_t fnv(std::string_view text, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}
std::string hex(uint64_t v) {
  // Sixteen digits and the terminating zero. The padding keeps the width fixed: 255 becomes
  // 00000000000000ff.
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
  return b;
}
std::string num(float v) {
  char b[32];
  // Nine significant digits are enough for a float to come back as the same value; 0.1f is written
  // as 0.100000001.
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}
// Doubles (clocks, frame times) to the last bit, so they come back exactly.
std::string exact(double v) {
  char b[40];
  // Seventeen significant digits do for a double what nine do for a float. Frame times are
  // compared with != when written, so a rounded one would not replay the same clock.
  std::snprintf(b, sizeof b, "%.17g", v);
  return b;
}
// The number must fill the whole string, and infinities and NaN, which from_chars would accept,
// are refused. A false result can still have changed out: "1.5x" stores 1.5 before the leftover x
// is noticed.
bool toDouble(std::string_view s, double& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}
bool toFloat(std::string_view s, float& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}
// Decimal, with no leading space or plus sign; a value too large for long fails. Negative numbers
// pass, so callers check the range themselves.
bool toLong(std::string_view s, long& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
// Gives at most this many pieces, the last one keeping any further separators: "0.5 0 HUD/Big Map"
// split at spaces into 3 ends with "HUD/Big Map". There is at least one piece, even for empty
// text, so out[0] can be read unchecked. The pieces are views into the caller's text, which must
// outlive them.
std::vector<std::string_view> split(std::string_view s, char sep, size_t most) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < most) {
    const size_t at = s.find(sep);
    if (at == std::string_view::npos) break;
    out.push_back(s.substr(0, at));
    s = s.substr(at + 1);
  }
  out.push_back(s);
  return out;
}

// One event as a tab-free token; names and paths come last so they may hold spaces.
std::string frameLine(long frame, const engine::FrameInput& in) {
  // A key press in frame 12 gives "f 12", a tab, then "k+ " and the key's number. Two letters and
  // a space open the events here, except axes, which have one letter and are read apart from the
  // rest by the loader.
  std::string line = "f " + std::to_string(frame);
  for (const auto& k : in.keys) line += std::string("\tk") + (k.down ? "+ " : "- ") + std::to_string(static_cast<int>(k.key));
  for (const auto& b : in.buttons) line += std::string("\tb") + (b.down ? "+ " : "- ") + b.name;
  for (const auto& [name, v] : in.axes) line += "\ta " + num(v) + " " + name;
  for (const auto& p : in.pointers) {
    const char kind = p.kind == engine::PointerInput::Kind::Down ? 'd' : p.kind == engine::PointerInput::Kind::Up ? 'u' : 'm';
    line += std::string("\tp") + kind + " " + std::to_string(p.pointerId) + " " + num(p.position.x) + " " + num(p.position.y);
  }
  // The action's enum value is itself the letter written, so renumbering the enum would change the
  // file format.
  for (const auto& c : in.controls)
    line += std::string("\tc") + static_cast<char>(c.action) + " " + num(c.x) + " " + num(c.y) + " " + c.path;
  return line;
}

// Reads back what frameLine wrote, other than axes. The event is appended after all its fields
// have parsed, so a refused one leaves the frame's input as it was.
bool parseEvent(std::string_view t, engine::FrameInput& in) {
  if (t.size() < 3 || t[2] != ' ') return false;
  const char what = t[0], how = t[1];
  const std::string_view rest = t.substr(3);
  if (what == 'k' && (how == '+' || how == '-')) {
    long key = 0;
    // The bound keeps a number from the file from being cast to a key beyond F12; move it if keys
    // are added after that one.
    if (!toLong(rest, key) || key < 0 || key > static_cast<long>(engine::KeyCode::F12)) return false;
    in.keys.push_back({static_cast<engine::KeyCode>(key), how == '+'});
    return true;
  }
  if (what == 'b' && (how == '+' || how == '-') && !rest.empty()) {
    in.buttons.push_back({std::string(rest), how == '+'});
    return true;
  }
  if (what == 'p' && (how == 'd' || how == 'm' || how == 'u')) {
    // A fourth field would stay inside the third piece and make toFloat fail, so surplus text is
    // refused too.
    const auto f = split(rest, ' ', 3);
    long id = 0;
    engine::PointerInput p;
    if (f.size() != 3 || !toLong(f[0], id) || !toFloat(f[1], p.position.x) || !toFloat(f[2], p.position.y)) return false;
    p.pointerId = static_cast<int>(id);
    p.kind = how == 'd' ? engine::PointerInput::Kind::Down : how == 'u' ? engine::PointerInput::Kind::Up : engine::PointerInput::Kind::Move;
    in.pointers.push_back(p);
    return true;
  }
  // These letters must match the values of ControlInput::Action, since the letter is cast straight
  // to it below.
  if (what == 'c' && std::string_view("hlpvs").find(how) != std::string_view::npos) {
    const auto f = split(rest, ' ', 3);
    engine::ControlInput c;
    // The limit of three pieces leaves the path whole, spaces included.
    if (f.size() != 3 || f[2].empty() || !toFloat(f[0], c.x) || !toFloat(f[1], c.y)) return false;
    c.action = static_cast<engine::ControlInput::Action>(how);
    c.path = std::string(f[2]);
    in.controls.push_back(std::move(c));
    return true;
  }
  return false;
}

// One step of a control path: the name and its place among earlier same-named siblings.
struct Step {
  std::string_view name;
  int index = 0;
};
// "Fire#1" is the second Fire, and "Fire" alone the first. If no number in range follows the last
// '#', the whole text is the name, so "Fire#x" looks for an object called just that.
Step parseStep(std::string_view text) {
  Step step{text, 0};
  const size_t hash = text.rfind('#');
  long n = 0;
  if (hash != std::string_view::npos && toLong(text.substr(hash + 1), n) && n >= 0 && n < 1000000) {
    step.name = text.substr(0, hash);
    step.index = static_cast<int>(n);
  }
  return step;
}
// The active scene's roots come before the kept ones. Writing and resolving a path both count
// same-named roots in this order, so a change here would shift the places in recorded paths.
std::vector<engine::GameObject*> roots() {
  engine::Engine& eng = engine::Engine::current();
  std::vector<engine::GameObject*> all = eng.activeScene().rootObjects();
  for (engine::GameObject* g : eng.persistentScene().rootObjects()) all.push_back(g);
  return all;
}

// The control at exactly this path, shown or not: the built-in player also lets go of hidden ones.
template <class T>
T* control(const std::string& path) {
  engine::GameObject* at = findByControlPath(path);
  return at ? at->getComponent<T>() : nullptr;
}

// Each branch returns once it has found its widget; a missing object, or one without the expected
// component, falls through to the warning and playback goes on.
void operate(const engine::ControlInput& c) {
  using A = engine::ControlInput::Action;
  // A slider has one number, so the y in the file is ignored here.
  if (c.action == A::Value) {
    if (auto* s = control<engine::Slider>(c.path)) return s->setValue(c.x);
  } else if (c.action == A::Stick) {
    if (auto* j = control<engine::Joystick>(c.path)) return j->setAxes(c.x, c.y);
  } else if (auto* b = control<engine::Button>(c.path)) {
    if (c.action == A::Hold) b->hold();
    else if (c.action == A::LetGo) b->letGo();
    else b->press();
    return;
  }
  engine::logWarning("Replay: no control at \"", c.path, "\"");
}
}  // namespace

// Climbs from the object to its root, putting each step in front of the path so far. At each level
// it counts the earlier siblings of the same name, which is the number findByControlPath counts up
// to.
std::string controlPath(const engine::GameObject& o) {
  std::string path;
  for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
    const std::string& name = t->gameObject().name();
    int before = 0;
    if (const engine::Transform* parent = t->parent()) {
      for (int i = 0; i < parent->childCount() && parent->getChild(i) != t; ++i)
        before += parent->getChild(i)->gameObject().name() == name;
    } else {
      // A root has no parent to ask for siblings, so the same list that the lookup uses stands in
      // for them.
      for (const engine::GameObject* r : roots()) {
        if (r == &t->gameObject()) break;
        before += r->name() == name;
      }
    }
    // A name that holds a '#' always carries its place, so the last '#' read back is ours.
    std::string step = name;
    // The first object named "Slot#2" is written "Slot#2#0"; without the added place it would be
    // read back as the third "Slot".
    if (before > 0 || name.find('#') != std::string::npos) step += "#" + std::to_string(before);
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

// Goes down one level per step, and gives null as soon as a step has no match.
engine::GameObject* findByControlPath(const std::string& path) {
  engine::GameObject* at = nullptr;
  for (const auto text : split(path, '/', std::string::npos)) {
    const Step step = parseStep(text);
    std::vector<engine::GameObject*> candidates;
    // Before the first step there is no parent, so that step is searched among the roots.
    if (!at) {
      candidates = roots();
    } else {
      for (int i = 0; i < at->transform().childCount(); ++i) candidates.push_back(&at->transform().getChild(i)->gameObject());
    }
    int seen = 0;
    engine::GameObject* next = nullptr;
    for (engine::GameObject* g : candidates)
      if (g->name() == step.name && seen++ == step.index) {
        next = g;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

// Builds one long text of the state and hashes it. The order in which objects are listed counts as
// much as their positions, so a different order also gives a different digest.
std::string stateDigest() {
  engine::Engine& eng = engine::Engine::current();
  std::string text = eng.activeScene().name() + " " + std::to_string(eng.frameCount());
  const auto place = [&](const engine::Vec3& p) {
    // Rounding to whole hundredths lets tiny differences pass: 1.234 and 1.231 both become 123.
    text += " " + std::to_string(std::lround(p.x * 100)) + "," + std::to_string(std::lround(p.y * 100)) + "," +
            std::to_string(std::lround(p.z * 100));
  };
  // The game clock and how many objects the level has (a spawn or a removal shows), the camera
  // that follows the player, every moving body and agent to the centimetre (the traffic, the
  // people, the enemies) and every root object (walkers moved by their transform). On-screen
  // widgets are left out: a badge more on a button is no change to the level.
  const auto isWidget = [](const engine::GameObject& g) { return g.getComponent<engine::RectTransform>() != nullptr; };
  long objects = 0;
  // A stack of transforms still to visit, which walks the tree without recursion.
  std::vector<const engine::Transform*> open;
  std::vector<const engine::GameObject*> roots;
  for (const auto* root : eng.activeScene().rootObjects())
    if (!isWidget(*root)) {
      roots.push_back(root);
      open.push_back(&root->transform());
    }
  while (!open.empty()) {
    const engine::Transform* t = open.back();
    open.pop_back();
    ++objects;
    // A widget is not pushed, so everything below it stays out of the count as well.
    for (int i = 0; i < t->childCount(); ++i)
      if (!isWidget(t->getChild(i)->gameObject())) open.push_back(t->getChild(i));
  }
  text += " " + std::to_string(std::llround(eng.time() * 1000)) + " " + std::to_string(objects);
  if (const engine::Camera* cam = engine::Camera::main()) place(cam->transform().position());
  for (const auto* body : engine::findObjectsOfType<engine::Rigidbody>()) place(body->transform().position());
  for (const auto* agent : engine::findObjectsOfType<engine::NavMeshAgent>()) place(agent->transform().position());
  // Children add to the object count, but unless they are the camera, a body or an agent their own
  // positions are not in the text.
  for (const auto* root : roots) place(root->transform().position());
  return hex(fnv(text));
}

// The input layer comes first among the systems, so by this one's input phase it has latched the
// frame and shown it to the hook.
ReplayRecorder::ReplayRecorder() { engine::Engine::current().system<engine::InputSystem>(); }
// The hook holds a pointer to this recorder, so it has to be taken off before the object goes.
ReplayRecorder::~ReplayRecorder() { stop(); }

// Ends a running recording and drops its frames, so they must be written out before arming again.
// Clearing the header also removes a clock left from the earlier run, which sceneBuilding would
// not always overwrite.
void ReplayRecorder::arm(uint32_t seed) {
  stop();
  frames_.clear();
  axes_.clear();
  header_ = {};
  header_.seed = seed;
  armed_ = true;
}

void ReplayRecorder::stop() {
  // The engine may already be gone when the destructor gets here. The frames and the header are
  // kept, so the caller can still save them after stopping.
  if (recording_ && engine::Engine::exists()) engine::Engine::current().system<engine::InputSystem>().frameHook = nullptr;
  recording_ = armed_ = false;
}

void ReplayRecorder::sceneBuilding(const std::string& name) {
  if (!armed_) return;
  // Disarmed at once, so scenes built later in the same recording neither reseed nor replace the
  // header.
  armed_ = false;
  recording_ = true;
  engine::Engine& eng = engine::Engine::current();
  // The level's random numbers start from the seed written down, whatever the menus drew before.
  engine::Random::seed(header_.seed);
  header_.scene = name;
  header_.level = game::state::LevelSelection::LevelSelect;
  header_.mission = game::state::MissionSelection::MissionSelect;
  header_.vehicle = game::Constants::selectedCharacter;
  // When no frame has run yet, the header gets no clock, and the player then leaves the engine's
  // clock as it finds it.
  if (eng.clockAtFrameStart().frames > 0) header_.clock = eng.clockAtFrameStart();
  eng.system<engine::InputSystem>().frameHook = [this](engine::FrameInput& in) { onFrame(in); };
}

// At the frame's end, when every system's input phase (the built-in player's presses among them)
// and the frame's updates are done, whatever order the systems run in.
void ReplayRecorder::draw() {
  // The newest frame's index is size - 1, so checkpoints fall on frames 0, 30, 60 and so on. The
  // empty test must come first: the unsigned subtraction would wrap and back() would have no
  // element.
  if (recording_ && !frames_.empty() && (frames_.size() - 1) % kCheckpointFrames == 0) frames_.back().digest = stateDigest();
}

void ReplayRecorder::onFrame(engine::FrameInput& in) {
  // Controls arrive at the next input phase: those of the frame before, or of this one when the
  // built-in player acted ahead of the input layer.
  const uint64_t now = engine::Engine::current().frameCount();
  ReplayFrame f;
  // With now at 101, a control stamped 101 joins this frame and one stamped 100 is added to the
  // frame before. Other stamps are dropped, as is one from the frame before the recording began,
  // since there is no entry to hold it.
  for (const auto& c : in.controls) {
    if (c.frame == now) f.input.controls.push_back(c);
    else if (c.frame + 1 == now && !frames_.empty()) frames_.back().input.controls.push_back(c);
  }
  f.input.keys = in.keys;
  f.input.buttons = in.buttons;
  f.input.pointers = in.pointers;
  // An axis is stored when it is new or its value changed: 0, 0.5, 0.5 over three frames is
  // written twice. The player rebuilds the rest by holding the last value.
  for (const auto& [name, v] : in.axes)
    if (auto it = axes_.find(name); it == axes_.end() || it->second != v) f.input.axes[name] = v;
  for (const auto& [name, v] : f.input.axes) axes_[name] = v;
  f.time = engine::Engine::current().frameTime();
  frames_.push_back(std::move(f));
}

// The whole text is put together in memory because its last line carries a hash of all that
// precedes it. The header's frame count is written as given, not taken from the list; it must
// cover each frame written, or the loader refuses the file.
bool writeReplay(const std::filesystem::path& file, const ReplayHeader& h, const std::vector<ReplayFrame>& frames,
                 std::string& error) {
  std::string body = std::string(kMagic) + "\nversion " + h.version + "\nseed " + std::to_string(h.seed) + "\nscene " +
                     h.scene + "\nlevel " + std::to_string(h.level) + "\nmission " + std::to_string(h.mission) +
                     "\nvehicle " + std::to_string(h.vehicle) + "\n";
  if (const auto& c = h.clock)
    body += "clock " + std::to_string(c->frames) + " " + exact(c->time) + " " + exact(c->fixedTime) + " " +
            exact(c->fixedAccumulator) + " " + exact(c->realtime) + " " + num(c->timeScale) + "\n";
  // The loader starts from this same value, so a recording at a steady 1/60 second needs no time
  // lines.
  double time = kFrameTime;
  for (size_t i = 0; i < frames.size(); ++i) {
    const ReplayFrame& f = frames[i];
    const auto& in = f.input;
    if (f.time != time) body += "t " + std::to_string(i) + " " + exact(f.time) + "\n";
    time = f.time;
    // A frame without input gets no "f" line; the loader makes up an empty frame for it.
    if (!in.keys.empty() || !in.buttons.empty() || !in.axes.empty() || !in.pointers.empty() || !in.controls.empty())
      body += frameLine(static_cast<long>(i), in) + "\n";
    if (f.digest) body += "d " + std::to_string(i) + " " + *f.digest + "\n";
  }
  // The outcome must be a single word, because the loader splits this line at spaces. The hash on
  // the next line covers the text up to and including the space after it.
  body += "end " + std::to_string(h.frames) + " " + h.outcome + " ";
  body += hex(fnv(body)) + "\n";
  // The temporary file lies beside the target, so the rename stays in one folder, and an earlier
  // recording is left in place until the new text has been written out. The inner block closes the
  // stream before the rename.
  std::filesystem::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << body;
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// Checks run from the outside in: format, version, checksum, then the lines. The header and the
// frames are filled along the way, so after a false result they may be partly set and should not
// be used.
bool loadReplay(const std::filesystem::path& file, const std::string& version, ReplayHeader& h,
                std::vector<ReplayFrame>& frames, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  const auto damaged = [&](const std::string& why) {
    error = file.string() + " is damaged (" + why + ")";
    return false;
  };
  if (text.rfind(std::string(kMagic) + "\n", 0) != 0) {
    error = file.string() + " is no replay of this game";
    return false;
  }
  // Another version's file is refused as such, before anything else is read of it.
  const size_t versionAt = std::strlen(kMagic) + 1;
  if (text.compare(versionAt, 8, "version ") == 0) {
    const size_t eol = text.find('\n', versionAt);
    // Skips the 8 characters of "version " and stops before the line end.
    const std::string other = text.substr(versionAt + 8, eol == std::string::npos ? std::string::npos : eol - versionAt - 8);
    if (other != version) {
      error = file.string() + " was recorded by " + other + ", this is " + version;
      return false;
    }
  }
  // The last line holds a checksum of everything before its own checksum.
  const size_t endAt = text.rfind("\nend ");
  if (endAt == std::string::npos || text.back() != '\n') return damaged("it ends early");
  // Leaves out the newline before "end" and the one closing the file. With 100 characters and
  // endAt at 70, it takes 28 from position 71, up to position 98.
  const std::string last = text.substr(endAt + 1, text.size() - endAt - 2);
  const size_t sumAt = last.rfind(' ');
  // The length ends just past the space before the checksum, which is exactly the text the writer
  // hashed.
  if (last.substr(sumAt + 1) != hex(fnv(std::string_view(text).substr(0, endAt + 1 + sumAt + 1))))
    return damaged("its checksum does not match");
  const auto endFields = split(last, ' ', 4);
  if (endFields.size() != 4 || !toLong(endFields[1], h.frames) || h.frames < 0) return damaged("bad end line");
  h.outcome = std::string(endFields[2]);
  // One entry per frame up front, so lines can refer to frames by number and frames without a line
  // replay with no input.
  frames.assign(static_cast<size_t>(h.frames), {});
  // Stops before the end line, which the loop below would report as a bad line; the first line is
  // skipped for the same reason.
  std::istringstream lines(text.substr(0, endAt + 1));
  std::string line;
  std::getline(lines, line);
  bool haveVersion = false, haveSeed = false, haveScene = false;
  // timeFrom is the first frame whose time is not filled in yet; n is a scratch number shared by
  // the branches.
  long n = 0, timeFrom = 0;
  double time = kFrameTime;
  // A frame time holds until the next "t" line changes it.
  const auto timesUpTo = [&](long frame) {
    for (; timeFrom < frame; ++timeFrom) frames[static_cast<size_t>(timeFrom)].time = time;
  };
  while (std::getline(lines, line)) {
    const auto f = split(line, ' ', 2);
    const std::string_view key = f[0], value = f.size() > 1 ? f[1] : std::string_view();
    if (key == "version") {
      h.version = std::string(value);
      haveVersion = true;
    } else if (key == "seed" && toLong(value, n) && n >= 0 && n <= 0xffffffffL) {
      h.seed = static_cast<uint32_t>(n);
      haveSeed = true;
    } else if (key == "scene" && !value.empty()) {
      h.scene = std::string(value);
      haveScene = true;
    } else if (key == "level" && toLong(value, n) && n >= 0 && n <= 20) {
      h.level = static_cast<int>(n);
    } else if (key == "mission" && toLong(value, n) && n >= 0 && n <= 4) {
      h.mission = static_cast<int>(n);
    } else if (key == "vehicle" && toLong(value, n) && n >= 0 && n <= 1000) {
      h.vehicle = static_cast<int>(n);
    } else if (key == "clock") {
      const auto c = split(value, ' ', 6);
      engine::Engine::Clock clock;
      long count = 0;
      if (c.size() != 6 || !toLong(c[0], count) || count < 0 || !toDouble(c[1], clock.time) ||
          !toDouble(c[2], clock.fixedTime) || !toDouble(c[3], clock.fixedAccumulator) ||
          !toDouble(c[4], clock.realtime) || !toFloat(c[5], clock.timeScale) || clock.timeScale < 0)
        return damaged("bad clock: " + line);
      clock.frames = static_cast<uint64_t>(count);
      h.clock = clock;
    } else if (key == "t") {
      const auto t = split(value, ' ', 2);
      double seconds = 0;
      // Time lines must not go back, as the frames before timeFrom are already filled. A frame may
      // last from 0 to 1 second.
      if (t.size() != 2 || !toLong(t[0], n) || n < timeFrom || n >= h.frames || !toDouble(t[1], seconds) ||
          seconds < 0 || seconds > 1)
        return damaged("bad frame time: " + line);
      // The frames before n get the old time first, and then the new one takes over: "t 3 0.02"
      // near the start leaves frames 0 to 2 at 1/60.
      timesUpTo(n);
      time = seconds;
    } else if (key == "d") {
      const auto d = split(value, ' ', 2);
      if (d.size() != 2 || !toLong(d[0], n) || n < 0 || n >= h.frames) return damaged("bad checkpoint: " + line);
      frames[static_cast<size_t>(n)].digest = std::string(d[1]);
    } else if (key == "f") {
      const auto events = split(value, '\t', std::string::npos);
      if (!toLong(events[0], n) || n < 0 || n >= h.frames) return damaged("bad frame: " + line);
      for (size_t i = 1; i < events.size(); ++i) {
        engine::FrameInput& fi = frames[static_cast<size_t>(n)].input;
        // An axis has its space in second place, where parseEvent expects a letter, so it is taken
        // out before that call.
        if (events[i].rfind("a ", 0) == 0) {
          const auto a = split(events[i].substr(2), ' ', 2);
          float v = 0;
          if (a.size() != 2 || a[1].empty() || !toFloat(a[0], v)) return damaged("bad axis: " + line);
          fi.axes[std::string(a[1])] = v;
        } else if (!parseEvent(events[i], fi)) {
          return damaged("bad event: " + line);
        }
      }
    } else {
      // A known key lands here too when its value is out of range, as with "level 21", because the
      // range is part of the conditions above.
      return damaged("bad line: " + line);
    }
  }
  // The last time read holds to the end of the recording.
  timesUpTo(h.frames);
  // Level, mission, vehicle and clock may be missing; the header then keeps what the caller passed
  // in.
  if (!haveVersion || !haveSeed || !haveScene) return damaged("its header is incomplete");
  return true;
}

// Setting input_ is what lets sceneBuilding and beginFrame act. The clock and the selection are
// put in place here so that the scene is built with them already set.
void ReplayPlayer::start(const ReplayHeader& header, std::vector<ReplayFrame> frames) {
  engine::Engine& eng = engine::Engine::current();
  input_ = &eng.system<engine::InputSystem>();
  frames_ = std::move(frames);
  seed_ = header.seed;
  if (header.clock) eng.setClock(*header.clock);
  game::state::select({.mission = header.mission, .level = header.level, .vehicle = header.vehicle});
  input_->frameHook = [this](engine::FrameInput& in) { onFrame(in); };
}
ReplayPlayer::ReplayPlayer() { engine::Engine::current().system<engine::InputSystem>(); }
// The engine ends its systems in no set order: the hook dies with the input layer.
ReplayPlayer::~ReplayPlayer() = default;

void ReplayPlayer::sceneBuilding(const std::string&) {
  // Seeds once, as the recorder does; reseeding at a later scene would change the random numbers
  // from there on.
  if (seeded_ || !input_) return;
  seeded_ = true;
  engine::Random::seed(seed_);
  // beginFrame counts from this engine frame, while onFrame counts its own calls. Both index the
  // same list, so the two counts have to stay in step for controls and keys to land in the same
  // frame.
  firstFrame_ = engine::Engine::current().frameCount();
}

double ReplayPlayer::frameTime(long frame) const {
  // Frames before the start or past the end get the standard 1/60 second.
  return frame >= 0 && frame < static_cast<long>(frames_.size()) ? frames_[static_cast<size_t>(frame)].time : kFrameTime;
}

void ReplayPlayer::onFrame(engine::FrameInput& in) {
  // Counted up even past the end, and before draw runs, which is why draw looks at frame_ - 1.
  const long f = frame_++;
  // The recording has the controls: what arrives live is dropped.
  in.keys.clear();
  in.buttons.clear();
  in.pointers.clear();
  in.controls.clear();
  // Once the recording is over, the live keys, buttons, pointers and controls are still dropped,
  // so the run continues without them.
  if (f >= static_cast<long>(frames_.size())) return;
  const ReplayFrame& r = frames_[static_cast<size_t>(f)];
  in.keys = r.input.keys;
  in.buttons = r.input.buttons;
  in.pointers = r.input.pointers;
  // The stored frame has just the changes, so they are merged into the held values and then all of
  // those are written to the input. The frame's controls are not copied back, because beginFrame
  // operates them directly.
  for (const auto& [name, v] : r.input.axes) axes_[name] = v;
  for (const auto& [name, v] : axes_) in.axes[name] = v;
}

void ReplayPlayer::draw() {
  const long f = frame_ - 1;
  // Nothing is compared before the first frame, after the last one, or once a drift is known;
  // later checkpoints would mostly repeat the same news.
  if (f < 0 || f >= static_cast<long>(frames_.size()) || drift_) return;
  const ReplayFrame& r = frames_[static_cast<size_t>(f)];
  // Frames between checkpoints have no digest, and the costly walk over the level is skipped for
  // them.
  if (r.digest && *r.digest != stateDigest()) {
    drift_ = f;
    engine::logError("Replay: the run drifted from the recording at frame ", f);
  }
}

// The frame's controls in this system's input phase, whether it runs before the input layer's
// or after it.
void ReplayPlayer::beginFrame() {
  // Until the first scene is built there is no frame to count from.
  if (!input_ || !firstFrame_) return;
  const uint64_t f = engine::Engine::current().frameCount() - *firstFrame_;
  if (f < frames_.size())
    for (const auto& c : frames_[f].input.controls) operate(c);
}

}  // namespace app
