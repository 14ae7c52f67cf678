#include "model/model_state.h"

ModelState Model;

void InitModelState() { Model = ModelState(); }
