#include "model/model_state.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

ModelState Model;

void DecompMatrixStore::FreeBlock::operator()(int16_t* p) const { std::free(p); }

// The matrix of the largest designs takes 2 GB that the build writes at once.
// A large block is aligned to 2 MB and offered for huge pages, which the
// system may back with a few thousand page faults instead of half a million;
// without them it works the same.
bool DecompMatrixStore::Allocate(int32_t n) {
  Reset();
  if (n < 1) return n == 0;
  const size_t count = static_cast<size_t>(n) * (static_cast<size_t>(n) + 1);
  const size_t bytes = count * sizeof(int16_t);
  constexpr size_t kHugePage = size_t{2} << 20;
  void* block = nullptr;
  if (bytes >= kHugePage) {
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    block = std::aligned_alloc(kHugePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (block != nullptr) madvise(block, rounded, MADV_HUGEPAGE);
#endif
  } else {
    block = std::malloc(bytes);
  }
  if (block == nullptr) return false;
  block_.reset(static_cast<int16_t*>(block));
  n_ = n;
  return true;
}

void DecompMatrixStore::Reset() {
  block_.reset();
  n_ = 0;
}

void InitModelState() { Model = ModelState(); }
