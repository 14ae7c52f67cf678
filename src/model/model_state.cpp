#include "model/model_state.h"

#include <atomic>

namespace {
// The source of data-set stamps: a counter, not state of any exercise; it
// only makes two stamps of the process differ.
std::atomic<uint64_t> last_stamp{0};
}  // namespace

void MarkDataChanged(ModelState& model) {
  model.data_version = last_stamp.fetch_add(1, std::memory_order_relaxed) + 1;
}
