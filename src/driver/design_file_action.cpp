#include "driver/design_file_action.h"

#include <string>

#include "documents/design_file.h"
#include "driver/program_state.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/user_io_files.h"

void SaveDesignFileAction() {
  Exercise& ex = TheExercise();
  std::string name;
  for (;;) {
    Con().Write("Name of design file: ");
    name = Con().ReadLine(255);
    // Replacing the open output file would truncate the reports it holds.
    if (!TheSession().output.file.IsSameFile(name)) break;
    Con().Write(MessageWithName("Cannot replace \"", name, "\": it is the open output file"));
    Con().LineEnd();
  }
  TextFile file;
  // A new-name question left: no file was opened, nothing is written, and
  // nothing is said to be saved.
  if (!CarefulRewrite(file, name, false)) return;
  WriteDesignFile(file, CurrentDesignSpec(ex));
  if (file.Close()) {
    Con().Write(MessageWithName("Saved; make it again with: kestra make --design ", file.Name(),
                                " --out DIR"));
  } else {
    Con().Write(MessageWithName("Writing file \"", file.Name(), "\" failed: " + file.Error()));
  }
  Con().LineEnd();
}
