// The one session value of the interactive program.
#include "units/session.h"

Session& TheSession() {
  // Built on the first call; ResetSession changes this same object in place, so references handed
  // out earlier stay valid.
  static Session session;
  return session;
}

void ResetSession() {
  Session& s = TheSession();
  s.output.file.Close();
  s.output.failure_reported = false;
  s.header = ScreenHeaderRows{};
  s.page_lines = 0;
  s.menu_message.clear();
  s.term_widths_page = 1;
  s.usage_record.Close();
  s.notepad = NotepadState{};
  s.editor = EstimateEditorState{};
}
