// The mode screen: Student or Teacher mode, chosen once per run.
#pragma once

/// Shows the mode screen and sets TeacherMode; 'Q' ends the program at once
/// with exit code 0 and nothing more written.
void ChooseMode();
