#include "model/model_state.h"

thread_local ModelState Model;

void InitModelState() { Model = ModelState(); }
