/*
 * Allocates bounded arrays with two kinds of failure: a length over the bound throws through
 * Overload, while a negative length or a failed Take returns false and leaves the caller to act.
 */
#include "units/umalloc.h"

#include "platform/error.h"

int64_t MultWordVal(int64_t a, int64_t b) { return a * b; }

void Overload(const std::string& message, std::string cause) {
  throw Error(ErrorCode::kStructureTooBig, message, std::move(cause));
}

void OutOfRam() { throw Error(ErrorCode::kOutOfMemory, "Out of RAM"); }

bool IntArAlloc(IntArPtr& p, int32_t n) {
  if (n > MaxIntAr) {
    Overload("IntArAlloc", "Requested " + std::to_string(n) + " integers but max available is " +
                               std::to_string(MaxIntAr));
  }
  // The sign test comes first because Take drops the old block at once: with a negative n, p keeps
  // what it held.
  return n >= 0 && p.Take(n);
}

void IntArDealloc(IntArPtr& p, int32_t /*n*/) { p.Reset(); }

bool RealArAlloc(RealArPtr& p, int32_t n) {
  if (n > MaxSmallAr) {
    Overload("RealArAlloc",
             "Requested " + std::to_string(n) + " but limit is " + std::to_string(MaxSmallAr));
  }
  return n >= 0 && p.Take(n);
}

bool PtrArAlloc(PtrArPtr& p, int32_t n) {
  if (n > MaxSmallAr) Overload("PtrArAlloc");
  return n >= 0 && p.Take(n);
}
