// Exercised by tests/platform/x11_korean_input_test.cpp.
// Exercised by tests/launcher/desktop_session_test.cpp.
#include "platform/testkit/desktop_programs.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/testkit/ends_with_test.h"

namespace qoplat::testkit {
namespace {

constexpr int kStartMs = 15000;
// An input method starts a daemon, its engine and its X server in turn: on
// a crowded machine that takes long, and each step is waited for until it
// is ready or this time has gone by (the cases of a test file, each with
// its own input method, stay within the test's time limit).
constexpr int kInputMethodStartMs = 50000;

void pause(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

long long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Polls a condition until it holds or the time is up.
template <typename Condition>
bool within(int ms, Condition done) {
  long long until = nowMs() + ms;
  while (!done()) {
    if (nowMs() > until) return false;
    pause(50);
  }
  return true;
}

// A root window property of the display, as text ("" when it is not set).
std::string rootProperty(const std::string& display, const char* name) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return {};
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string out;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, name, False), 0, 1024, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success && data) {
    if (type == XA_ATOM && format == 32) {
      for (unsigned long i = 0; i < count; ++i)
        if (char* atomName = XGetAtomName(d, static_cast<Atom>(reinterpret_cast<long*>(data)[i]))) {
          out += atomName;
          out += ' ';
          XFree(atomName);
        }
    } else {
      out.assign(reinterpret_cast<const char*>(data), count * (format == 32 ? sizeof(long) : format / 8));
    }
    XFree(data);
  }
  XCloseDisplay(d);
  return out;
}

bool selectionOwned(const std::string& display, const char* selection) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  bool owned = XGetSelectionOwner(d, XInternAtom(d, selection, False)) != None;
  XCloseDisplay(d);
  return owned;
}

// Runs a command to its end (at most a few seconds) with the environment
// pairs; true when it ended well.
bool ranWell(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  DesktopProgram program(command, environment);
  int status = -1;
  if (!within(kStartMs, [&] { return program.ended(&status); })) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

}  // namespace

std::string installedProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = list.find(':', start);
    std::string candidate = list.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

DesktopProgram::DesktopProgram(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
  if (command.empty()) return;
  std::string program = command[0].find('/') == std::string::npos ? installedProgram(command[0].c_str()) : command[0];
  if (program.empty()) return;
  const pid_t test = getpid();
  pid_ = fork();
  if (pid_ != 0) return;
  // Ended at once with the test, even while it is stopped (suspend());
  // its helpers end as it goes (they lose its bus or display).
  if (!endsWithTest(test, SIGKILL)) _exit(127);
  // A group of its own: the helpers it starts end with it.
  setpgid(0, 0);
  for (const std::string& pair : environment) putenv(strdup(pair.c_str()));
  std::vector<char*> args;
  for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int quiet = open("/dev/null", O_WRONLY);
  if (quiet >= 0) {
    dup2(quiet, 1);
    dup2(quiet, 2);
  }
  execv(program.c_str(), args.data());
  _exit(127);
}

DesktopProgram::~DesktopProgram() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGTERM);
  // A program stopped ends once it goes on.
  kill(-pid_, SIGCONT);
  // A helper that does not end on request is ended.
  int status = 0;
  if (!within(3000, [&] { return ended(&status); })) {
    kill(-pid_, SIGKILL);
    if (!reaped_) waitpid(pid_, nullptr, 0);
  }
  kill(-pid_, SIGKILL);
}

void DesktopProgram::suspend(bool stopped) {
  if (pid_ > 0) kill(-pid_, stopped ? SIGSTOP : SIGCONT);
}

bool DesktopProgram::alive() {
  int status = 0;
  return pid_ > 0 && !ended(&status);
}

bool DesktopProgram::ended(int* status) {
  if (pid_ <= 0) return true;
  if (reaped_) {
    *status = status_;
    return true;
  }
  if (waitpid(pid_, &status_, WNOHANG) != pid_) return false;
  reaped_ = true;
  *status = status_;
  return true;
}

namespace {

// Whether the window manager takes a new window into its frame: a probe
// window is mapped and watched until it is reparented. A window manager
// that announced itself may still be starting and drop the request, so a
// probe not taken in a while is replaced by a fresh one.
bool managesNewWindows(const std::string& display, int ms) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  ::Window root = DefaultRootWindow(d);
  long long until = nowMs() + ms;
  bool managed = false;
  while (!managed && nowMs() < until) {
    ::Window probe = XCreateSimpleWindow(d, root, 0, 0, 16, 16, 0, 0, 0);
    XMapWindow(d, probe);
    XSync(d, False);
    managed = within(static_cast<int>(std::min<long long>(2000, std::max<long long>(until - nowMs(), 0))), [&] {
      ::Window r = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, probe, &r, &parent, &children, &count)) return false;
      if (children) XFree(children);
      return parent != root;
    });
    XDestroyWindow(d, probe);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return managed;
}

// Whether the input method server answers a program that connects: the
// probe client connects and makes an input context. A server that owns
// its selection may still be starting and leave the connection unanswered
// (Xlib then waits for ever), so a probe that has not ended in a while is
// ended and a fresh one started, as is one the server refused.
bool answersClients(const std::string& display, const std::string& modifiers, long long until) {
  while (nowMs() < until) {
    DesktopProgram probe({QO_XIM_PROBE}, {"DISPLAY=" + display, "XMODIFIERS=" + modifiers});
    int status = -1;
    if (!within(static_cast<int>(std::min<long long>(3000, std::max<long long>(until - nowMs(), 0))),
                [&] { return probe.ended(&status); }))
      continue;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    pause(200);
  }
  return false;
}

}  // namespace

WindowManager::WindowManager(const std::string& display)
    : program_({"openbox", "--sm-disable"}, {"DISPLAY=" + display}) {
  running_ = within(kStartMs, [&] {
    return !program_.alive() || !rootProperty(display, "_NET_SUPPORTING_WM_CHECK").empty();
  }) && program_.alive() && managesNewWindows(display, kStartMs) && program_.alive();
}

std::string InputMethodServer::missing(KoreanInput which) {
  if (which == KoreanInput::Ibus) {
    if (installedProgram("ibus-daemon").empty()) return "ibus-daemon (Debian package ibus)";
    if (access("/usr/share/ibus/component/hangul.xml", R_OK) != 0) return "ibus-hangul (Debian package ibus-hangul)";
  } else {
    if (installedProgram("fcitx5").empty()) return "fcitx5 (Debian package fcitx5)";
    if (access("/usr/share/fcitx5/addon/hangul.conf", R_OK) != 0) return "fcitx5-hangul (Debian package fcitx5-hangul)";
  }
  if (installedProgram("dbus-daemon").empty()) return "dbus-daemon (Debian package dbus)";
  return {};
}

InputMethodServer::InputMethodServer(KoreanInput which, const std::string& display, bool onTheSpot) : which_(which) {
  if (!missing(which).empty()) return;
  char folder[] = "/tmp/qo-im-XXXXXX";
  if (!mkdtemp(folder)) return;
  home_ = folder;
  leftovers_.watch(home_);
  environment_ = {"DISPLAY=" + display,
                  "HOME=" + home_,
                  "XDG_CONFIG_HOME=" + home_ + "/config",
                  "XDG_CACHE_HOME=" + home_ + "/cache",
                  "XDG_DATA_HOME=" + home_ + "/data",
                  "XDG_RUNTIME_DIR=" + home_,
                  "GSETTINGS_BACKEND=memory",
                  "NO_AT_BRIDGE=1",
                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + home_ + "/bus"};
  // A session bus that starts no services of its own (portals, document
  // stores): only what the test starts is there.
  writeFile(home_ + "/bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:path=" + home_ + "/bus</listen><auth>EXTERNAL</auth>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
  bus_ = std::make_unique<DesktopProgram>(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + home_ + "/bus.conf", "--nofork", "--nopidfile"},
      environment_);
  const long long until = nowMs() + kInputMethodStartMs;
  auto left = [&] { return static_cast<int>(std::max<long long>(until - nowMs(), 0)); };
  stalled_ = "the session bus";
  if (!within(left(), [&] { return access((home_ + "/bus").c_str(), F_OK) == 0 || !bus_->alive(); })) return;
  std::string serverName;
  if (which == KoreanInput::Ibus) {
    serverName = "@server=ibus";
    server_ = std::make_unique<DesktopProgram>(
        std::vector<std::string>{"ibus-daemon", "--xim", "--replace", "--panel=disable", "--emoji-extension=disable"},
        environment_);
    // The daemon answers once it has written where it listens; then Hangul
    // becomes the engine of every input context (asked again while the
    // daemon is still loading its engines).
    std::string addresses = home_ + "/config/ibus/bus";
    stalled_ = "the ibus daemon's address";
    if (!within(left(), [&] {
          std::error_code error;
          return !server_->alive() ||
                 (std::filesystem::exists(addresses, error) && !std::filesystem::is_empty(addresses, error));
        }))
      return;
    stalled_ = "the Hangul engine";
    if (!within(left(), [&] {
          if (!server_->alive() || ranWell({"ibus", "engine", "hangul"}, environment_)) return true;
          pause(200);
          return false;
        }))
      return;
  } else {
    serverName = "@server=fcitx";
    std::string config = home_ + "/config/fcitx5";
    writeFile(config + "/profile",
              "[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=hangul\n\n"
              "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=hangul\nLayout=\n\n"
              "[GroupOrder]\n0=Default\n");
    writeFile(config + "/config", "[Behavior]\nActiveByDefault=True\nShareInputState=No\n");
    writeFile(config + "/conf/xim.conf", onTheSpot ? "UseOnTheSpot=True\n" : "UseOnTheSpot=False\n");
    server_ = std::make_unique<DesktopProgram>(
        std::vector<std::string>{"fcitx5", "--disable=all", "--enable=xim,hangul,keyboard,xcb"}, environment_);
  }
  // Serving once it owns the selection its name gives (a server that ended
  // before leaves its name in XIM_SERVERS).
  stalled_ = "the XIM server " + serverName;
  if (!within(left(), [&] { return !server_->alive() || selectionOwned(display, serverName.c_str()); }) ||
      !server_->alive())
    return;
  stalled_ = "an answer of the XIM server " + serverName;
  running_ = answersClients(display, modifiers(), until) && server_->alive();
  if (running_) stalled_.clear();
}

InputMethodServer::~InputMethodServer() {
  server_.reset();
  bus_.reset();
  if (!home_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(home_, error);
  }
}

void InputMethodServer::suspend(bool stopped) {
  if (server_) server_->suspend(stopped);
}

std::string InputMethodServer::modifiers() const {
  return which_ == KoreanInput::Ibus ? "@im=ibus" : "@im=fcitx";
}

}  // namespace qoplat::testkit
