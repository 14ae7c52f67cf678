// Bounded dynamic arrays: all variable-sized model storage. An array allocated
// for length n has the n + 1 elements 0..n. Each kind has an upper bound on n;
// asking for more throws Error(kStructureTooBig) through Overload. A failed
// allocation is reported to the caller (false), which throws
// Error(kOutOfMemory, "Out of RAM").
// Contents are not initialised.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t MaxIntAr = 1000000000;
constexpr int32_t MaxSmallAr = 322000;

/// An array of elements 0..n of type T; owns its block.
template <typename T>
class BoundedAr {
 public:
  T& operator[](int64_t i) { return data_[static_cast<size_t>(i)]; }
  const T& operator[](int64_t i) const { return data_[static_cast<size_t>(i)]; }
  T* Data() { return data_.get(); }
  const T* Data() const { return data_.get(); }
  /// The length n the array was allocated for (-1 when empty).
  int32_t Length() const { return length_; }
  bool Empty() const { return data_ == nullptr; }
  void Reset() {
    data_.reset();
    length_ = -1;
  }
  /// Takes a block for n + 1 elements; false when the heap cannot supply it.
  bool Take(int32_t n) {
    Reset();
    data_.reset(new (std::nothrow) T[static_cast<size_t>(n) + 1]);
    if (data_ == nullptr) return false;
    length_ = n;
    return true;
  }

 private:
  std::unique_ptr<T[]> data_;
  int32_t length_ = -1;
};

using IntAr = BoundedAr<int16_t>;
using RealAr = BoundedAr<double>;
using IntArPtr = IntAr;  ///< the owning handle stands for the pointer
using RealArPtr = RealAr;
using PtrAr = BoundedAr<IntAr>;
using PtrArPtr = PtrAr;

/// The product of two 32-bit values, computed wide; used for block sizes.
int64_t MultWordVal(int64_t a, int64_t b);
/// Throws Error(kStructureTooBig) naming the allocator (its message) and the
/// request that broke the bound (its cause, may be empty); nothing is printed.
[[noreturn]] void Overload(const std::string& message, std::string cause = {});

/// Throws Error(kOutOfMemory, "Out of RAM"): what a caller does when an
/// allocation below fails.
[[noreturn]] void OutOfRam();

bool IntArAlloc(IntArPtr& p, int32_t n);
void IntArDealloc(IntArPtr& p, int32_t n);
bool RealArAlloc(RealArPtr& p, int32_t n);
bool PtrArAlloc(PtrArPtr& p, int32_t n);
