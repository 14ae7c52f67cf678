// The web backend; see web_console.h.
//
// The page's side of the bridge lives in the worker script (kestraPage in
// web/kestra_worker.js): it queues the input the page forwards, posts frames
// and files to the page, and keeps track of which files it has sent. The
// functions below are the only places where the program calls into it.
#include "platform/web_console.h"

#include <emscripten.h>

#include <cstdio>
#include <vector>

namespace {

constexpr auto kPaintInterval = std::chrono::milliseconds(30);

// clang-format off
EM_JS(void, kestra_post_frame, (const char* bytes, int length), {
  kestraPage.frame(UTF8ToString(bytes, length));
});

// Waits for input from the page: copies at most capacity bytes into buffer and
// returns their number, or -1 when timeout_ms (if not negative) ran out first.
EM_ASYNC_JS(int, kestra_wait_input, (unsigned char* buffer, int capacity, int timeout_ms), {
  const bytes = await kestraPage.takeInput(capacity, timeout_ms);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(void, kestra_sync_files, (), {
  kestraPage.syncFiles();
});

EM_JS(void, kestra_post_exit, (int code, const char* message), {
  kestraPage.exit(code, UTF8ToString(message));
});
// clang-format on

}  // namespace

void WebConsole::Start() {
  painter_.Invalidate();
  Paint();
}

void WebConsole::Finish(int code, const std::string& message) {
  Present();
  kestra_post_exit(code, message.c_str());
}

void WebConsole::Paint() {
  std::string frame;
  painter_.Paint(Screen(), frame);
  kestra_post_frame(frame.data(), static_cast<int>(frame.size()));
  painted_version_ = Screen().Version();
  ever_painted_ = true;
  last_paint_ = Clock::now();
}

void WebConsole::Present() {
  if (!ever_painted_ || Screen().Version() != painted_version_) Paint();
  // What the program wrote so far is in the file store, whole, before the
  // page is told about it.
  std::fflush(nullptr);
  kestra_sync_files();
}

void WebConsole::AfterOutput() {
  // Long computations write progress dots between key reads: they are shown
  // as they come, at most one frame per interval.
  if (Screen().Version() != painted_version_ && Clock::now() - last_paint_ >= kPaintInterval) {
    Paint();
  }
}

void WebConsole::ReadInput() {
  unsigned char buffer[256];
  std::vector<int> decoded;
  int n = kestra_wait_input(buffer, static_cast<int>(sizeof buffer), -1);
  for (;;) {
    for (int i = 0; i < n; ++i) decoder_.Feed(buffer[i], decoded);
    if (!decoder_.Pending()) break;
    // The rest of an escape sequence must follow within the escape wait;
    // otherwise the ESC is a key of its own.
    n = kestra_wait_input(buffer, static_cast<int>(sizeof buffer), KeyDecoder::kEscapeWaitMs);
    if (n < 0) {
      decoder_.Timeout(decoded);
      break;
    }
  }
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
}

int WebConsole::NextByte() {
  // The console presented the screen before it asked for the key.
  while (keys_.empty()) ReadInput();
  int key = keys_.front();
  keys_.pop_front();
  return key;
}
