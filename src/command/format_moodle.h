// The moodle format of `kestra make`: the whole class set as one Moodle quiz.
#pragma once

#include <memory>

#include "command/make_formats.h"

/// quiz.xml in the output folder: a category and one cloze question per
/// exercise; options --category and --tolerance.
std::unique_ptr<MakeFormat> CreateMoodleFormat();
