// The console backend of the web page. The program runs in a worker of the
// page; this backend paints the screen model as terminal frames that the page
// hands to its terminal component, and reads the keys the page forwards,
// decoded as on a terminal (escape sequences into DOS keys). A key read waits
// without blocking the worker's event loop (the wait suspends the program and
// resumes it when the page sends input), so that the page stays live.
//
// Files the program writes land in the worker's in-memory file store; before
// every key read and at the end the backend flushes the open files and sends
// every file that changed to the page, which offers it for download.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_paint.h"

class WebConsole final : public Console {
 public:
  WebConsole() = default;
  WebConsole(const WebConsole&) = delete;
  WebConsole& operator=(const WebConsole&) = delete;

  /// Paints the first frame.
  void Start();
  /// Paints the last frame, sends the files and tells the page that the
  /// program ended with code and message (the message may be empty).
  void Finish(int code, const std::string& message);

  /// Paints the frame if the model changed, then sends the changed files.
  void Present() override;

 protected:
  int NextByte() override;
  void AfterOutput() override;

 private:
  using Clock = std::chrono::steady_clock;

  void Paint();
  /// Waits for the page's next input and decodes it into keys_.
  void ReadInput();

  KeyDecoder decoder_;
  std::deque<int> keys_;
  ScreenPainter painter_;
  uint64_t painted_version_ = 0;
  bool ever_painted_ = false;
  Clock::time_point last_paint_{};
};
