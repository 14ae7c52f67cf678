// What the benchmarks share: they drive the interactive program's exercise
// by its parts, as the tests do.
#pragma once

#include "driver/program_state.h"
#include "model/model_state.h"
#include "reports/exercise.h"
#include "settings/run_settings.h"
#include "units/random.h"

inline ModelState& Model = TheExercise().model;
inline RunSettings& Run = TheExercise().run;
inline RandomState& Seeds = TheExercise().random;
