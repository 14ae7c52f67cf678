#include "model/model_state.h"

#include <new>

ModelState Model;

bool DecompMatrixStore::Allocate(int32_t n) {
  Reset();
  if (n < 1) return n == 0;
  const size_t count = static_cast<size_t>(n) * (static_cast<size_t>(n) + 1);
  block_.reset(new (std::nothrow) int16_t[count]);
  if (block_ == nullptr) return false;
  n_ = n;
  return true;
}

void DecompMatrixStore::Reset() {
  block_.reset();
  n_ = 0;
}

void InitModelState() { Model = ModelState(); }
