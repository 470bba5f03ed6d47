// The methods of the media player objects of forms: opening a file,
// playing, moving, the speed and volume, and showing the button and track
// bars. Outside a form each fails saying so; an object without a player is
// left alone.
#include <memory>
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "language/host/language_host.h"
#include "language/host/media_access.h"

namespace {

// Each handler turns the call's object into a cMediaAccess through playerOf, runs one operation on
// it and stores the answer in the result word. Handlers without arguments go through mediaPlain
// and those with one integer through mediaWithNumber, each passing a small lambda that names the
// operation. mediaOpen takes the same steps itself because its argument is a file name. The object
// is read from the arguments before anything else, and a null player leaves the result word as it
// was. installMediaBuiltins ties the handlers to their numbers.
constexpr uint16_t kMediaFormViewKind = 3;

// The caller owns the returned access, which is destroyed when the handler ends. Null has two
// causes: a wrong or absent view, which sets the message, and a null answer from the host, for
// which no message is set here.
std::unique_ptr<cMediaAccess> playerOf(const BuiltinCall& call, BuiltinArgs& a, const char* method) {
  const cObjectRef& ref = a.object<cObjectRef>(TYPE_MEDIA);
  cRunView* view = call.executor->view();
  // The null test must stay first, since a run may have no view. Both cases share one message that
  // starts with the method name, such as "play".
  if (!view || view->viewType() != kMediaFormViewKind) {
    qoErrorSetMsg((std::string(method) + kMsgFormViewOnlyTail).c_str());
    return nullptr;
  }
  return std::unique_ptr<cMediaAccess>(languageHost().mediaAccess(view, ref.name));
}

// A long may be 64 bits wide, so the value is cut to 32 bits before it becomes the result word. A
// negative answer keeps its bit pattern: -1 is stored as 0xFFFFFFFF.
uint32_t mediaAnswer(long value) { return static_cast<uint32_t>(static_cast<int32_t>(value)); }

// Methods without arguments: the player's answer is the result.
template <class Fn>
void mediaPlain(const BuiltinCall& call, BuiltinResult& r, const char* method, Fn fn) {
  BuiltinArgs a(call);
  if (auto m = playerOf(call, a, method)) r.word = mediaAnswer(fn(*m));
}

void mediaOpen(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  auto m = playerOf(call, a, "open");
  // The name is read after the object, following argument order, and is read even when there is no
  // player.
  std::string name = a.text();
  // The resolved name is a temporary that lives until the end of this statement, so its data stays
  // valid throughout open.
  if (m) r.word = m->open(resolveRunFileName(*call.executor, name.c_str()).data()) ? 1 : 0;
}
void mediaClose(const BuiltinCall& call, BuiltinResult& r) {
  // The lambda returns 0 because close's own outcome is not used; with a player the result word is
  // therefore 0.
  mediaPlain(call, r, "close", [](cMediaAccess& m) {
    m.close();
    return 0L;
  });
}
void mediaPlay(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "play", [](cMediaAccess& m) -> long { return m.play(); });
}
void mediaPlayReverse(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "playReverse", [](cMediaAccess& m) -> long { return m.playReverse(); });
}
void mediaPause(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "pause", [](cMediaAccess& m) -> long { return m.pause(); });
}
void mediaStop(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "stop", [](cMediaAccess& m) -> long { return m.stop(); });
}
void mediaHome(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "home", [](cMediaAccess& m) -> long { return m.home(); });
}
void mediaEnd(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "end", [](cMediaAccess& m) -> long { return m.end(); });
}
void mediaIsOpened(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "isOpened", [](cMediaAccess& m) -> long { return m.isOpened(); });
}
void mediaLength(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "length", [](cMediaAccess& m) { return m.length(); });
}
void mediaPosition(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "position", [](cMediaAccess& m) { return m.position(); });
}
void mediaSpeed(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "speed", [](cMediaAccess& m) { return m.speed(); });
}
void mediaVolume(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "volume", [](cMediaAccess& m) { return m.volume(); });
}
void mediaShowButtons(const BuiltinCall& c, BuiltinResult& r) {
  // Showing and hiding share one player call, told apart by 1 and 0; the track pair works the same
  // way.
  mediaPlain(c, r, "showButtons", [](cMediaAccess& m) -> long { return m.showButtons(1); });
}
void mediaHideButtons(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "hideButtons", [](cMediaAccess& m) -> long { return m.showButtons(0); });
}
void mediaShowTrack(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "showTrack", [](cMediaAccess& m) -> long { return m.showTrack(1); });
}
void mediaHideTrack(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "hideTrack", [](cMediaAccess& m) -> long { return m.showTrack(0); });
}
void mediaIsButtonVisible(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "isButtonVisible", [](cMediaAccess& m) -> long { return m.isButtonVisible(); });
}
void mediaIsTrackVisible(const BuiltinCall& c, BuiltinResult& r) {
  mediaPlain(c, r, "isTrackVisible", [](cMediaAccess& m) -> long { return m.isTrackVisible(); });
}

// Methods of one integer argument.
template <class Fn>
void mediaWithNumber(const BuiltinCall& call, BuiltinResult& r, const char* method, Fn fn) {
  BuiltinArgs a(call);
  auto m = playerOf(call, a, method);
  int32_t value = a.integer();
  // Unlike mediaPlain, this keeps only success or failure: an answer of 5 would be stored as 1.
  if (m) r.word = fn(*m, value) ? 1 : 0;
}
void mediaStep(const BuiltinCall& c, BuiltinResult& r) {
  // The number is passed on unchanged, so a negative one reaches the player negative.
  mediaWithNumber(c, r, "step", [](cMediaAccess& m, int32_t v) { return m.step(v); });
}
void mediaSetPosition(const BuiltinCall& c, BuiltinResult& r) {
  mediaWithNumber(c, r, "setPosition", [](cMediaAccess& m, int32_t v) { return m.setPosition(v); });
}
void mediaSetSpeed(const BuiltinCall& c, BuiltinResult& r) {
  mediaWithNumber(c, r, "setSpeed", [](cMediaAccess& m, int32_t v) { return m.setSpeed(v); });
}
void mediaSetVolume(const BuiltinCall& c, BuiltinResult& r) {
  mediaWithNumber(c, r, "setVolume", [](cMediaAccess& m, int32_t v) { return m.setVolume(v); });
}

}  // namespace

void installMediaBuiltins() {
  // The numbers run from 353 to 375 without a gap, one handler each.
  const BuiltinEntry entries[] = {
      {{353, -1}, mediaOpen},           {{354, -1}, mediaClose},
      {{355, -1}, mediaHome},           {{356, -1}, mediaEnd},
      {{357, -1}, mediaPlay},           {{358, -1}, mediaStop},
      {{359, -1}, mediaStep},           {{360, -1}, mediaPause},
      {{361, -1}, mediaPlayReverse},    {{362, -1}, mediaIsOpened},
      {{363, -1}, mediaLength},         {{364, -1}, mediaPosition},
      {{365, -1}, mediaSetPosition},    {{366, -1}, mediaSpeed},
      {{367, -1}, mediaSetSpeed},       {{368, -1}, mediaVolume},
      {{369, -1}, mediaSetVolume},      {{370, -1}, mediaShowButtons},
      {{371, -1}, mediaShowTrack},      {{372, -1}, mediaHideButtons},
      {{373, -1}, mediaHideTrack},      {{374, -1}, mediaIsButtonVisible},
      {{375, -1}, mediaIsTrackVisible},
  };
  installBuiltins(entries);
}
