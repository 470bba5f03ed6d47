/*
 * Plays the server's side of an input method's opening, up to a chosen step. The constructor does
 * the X setup on the caller's thread, then leaves the connection to serve(), which sorts events
 * into three steps: selection requests go to answerConversion(), greetings to greet(), and
 * protocol messages get no reply at all. While the thread runs, the two sides share the atomic
 * flags stop_ and reached_.
 */
#include "tests/platform/mute_input_method.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_xcb_atom.h"

namespace qotest {
namespace {

using qoplat::x11::internedAtom;

// Every name a program's locale may go by here: it finds its own.
constexpr char kLocales[] = "@locale=C,POSIX,C.UTF-8,en,en_US,en_US.UTF-8,ko,ko_KR,ko_KR.UTF-8";
constexpr char kTransport[] = "@transport=X/";

}  // namespace

MuteInputMethod::MuteInputMethod(const std::string& display, SilentFrom silentFrom) : silentFrom_(silentFrom) {
  connection_ = xcb_connect(display.c_str(), nullptr);
  // running_ stays false and no thread starts. XCB returns a connection object even on failure,
  // and the destructor still has to release it.
  if (xcb_connection_has_error(connection_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  window_ = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  locales_ = internedAtom(connection_, "LOCALES");
  transport_ = internedAtom(connection_, "TRANSPORT");
  greeting_ = internedAtom(connection_, "_XIM_XCONNECT");
  protocol_ = internedAtom(connection_, "_XIM_PROTOCOL");
  // Found as the input method servers are: the owner of a selection named
  // for it, listed on the root window.
  const xcb_atom_t server = internedAtom(connection_, "@server=qomute");
  xcb_set_selection_owner(connection_, window_, server, XCB_CURRENT_TIME);
  xcb_change_property(connection_, XCB_PROP_MODE_PREPEND, screen->root, internedAtom(connection_, "XIM_SERVERS"),
                      XCB_ATOM_ATOM, 32, 1, &server);
  // The reply itself is not used. Waiting for it proves that the X server has handled the requests
  // before it, so a program started after the constructor returns can find this server.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  running_ = true;
  thread_ = std::thread([this] { serve(); });
}

MuteInputMethod::~MuteInputMethod() {
  stop_ = true;
  // The thread must end before the disconnect, since serve() uses the connection until it returns.
  // An idle thread notices stop_ within about 50 ms, when its poll times out.
  if (thread_.joinable()) thread_.join();
  xcb_disconnect(connection_);
}

void MuteInputMethod::serve() {
  pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
  while (!stop_ && !xcb_connection_has_error(connection_)) {
    // XCB may already hold events it has read from the socket, so its own queue is emptied before
    // sleeping on the descriptor.
    xcb_generic_event_t* event = xcb_poll_for_event(connection_);
    if (!event) {
      poll(&readable, 1, 50);
      continue;
    }
    // The top bit marks events sent by another client, as client messages are; it is masked off to
    // compare types.
    const uint8_t type = event->response_type & 0x7F;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    const bool step = type == XCB_SELECTION_REQUEST ||
                      (type == XCB_CLIENT_MESSAGE && (message->type == greeting_ || message->type == protocol_));
    // The step of the opening the program is at, answered up to the one
    // the server is silent from.
    const SilentFrom at = type == XCB_SELECTION_REQUEST ? SilentFrom::ItsDescription
                          : message->type == greeting_  ? SilentFrom::TheGreeting
                                                        : SilentFrom::TheConnection;
    // The comparisons rely on the enum being in the order of the opening. With TheGreeting, a
    // description request is lower and gets answered, while a greeting is equal: it sets reached_
    // and gets no reply. For other events `at` means nothing, hence the test of step.
    if (step && at == silentFrom_) reached_ = true;
    if (step && at < silentFrom_ && at == SilentFrom::ItsDescription)
      answerConversion(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
    if (step && at < silentFrom_ && at == SilentFrom::TheGreeting) greet(message->data.data32[0]);
    std::free(event);
  }
}

void MuteInputMethod::answerConversion(const xcb_selection_request_event_t& request) {
  const char* text = request.target == locales_ ? kLocales : request.target == transport_ ? kTransport : nullptr;
  xcb_selection_notify_event_t notice{};
  notice.response_type = XCB_SELECTION_NOTIFY;
  notice.time = request.time;
  notice.requestor = request.requestor;
  notice.selection = request.selection;
  notice.target = request.target;
  // A property of none tells the requestor that the conversion was refused. Otherwise the data is
  // written before the notice goes out, because the notice tells the program to read it.
  notice.property = text ? request.property : XCB_NONE;
  if (text) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, request.property, request.target, 8,
                        static_cast<uint32_t>(std::strlen(text)), text);
  }
  xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notice));
  xcb_flush(connection_);
}

// The transport's greeting names a window of the server's own, where the
// program then writes the protocol's messages.
void MuteInputMethod::greet(xcb_window_t program) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  const xcb_window_t own = xcb_generate_id(connection_);
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, own, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t greeting{};
  greeting.response_type = XCB_CLIENT_MESSAGE;
  greeting.format = 32;
  greeting.window = program;
  greeting.type = greeting_;
  greeting.data.data32[0] = own;
  // With an empty event mask, X delivers the event to the client that created the window. The
  // program's protocol messages can reach this connection the same way, although `own` selects no
  // events.
  xcb_send_event(connection_, 0, program, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&greeting));
  xcb_flush(connection_);
}

}  // namespace qotest
