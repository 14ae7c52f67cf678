#include "units/umalloc.h"

#include "platform/console.h"
#include "platform/program_exit.h"

int64_t MultWordVal(int64_t a, int64_t b) { return a * b; }

void Overload(const std::string& message) {
  Con().WriteLine("HALTING! -- Structure too big");
  Con().WriteLine(message);
  EndProgram(1, true);
}

bool IntArAlloc(IntArPtr& p, int32_t n) {
  if (n > MaxIntAr) {
    Con().WriteLine("Requested " + std::to_string(n) + " integers but max available is " +
                    std::to_string(MaxIntAr));
    Overload("IntArAlloc");
  }
  return n >= 0 && p.Take(n);
}

void IntArDealloc(IntArPtr& p, int32_t /*n*/) { p.Reset(); }

bool RealArAlloc(RealArPtr& p, int32_t n) {
  if (n > MaxSmallAr) {
    Con().WriteLine("Requested " + std::to_string(n) + " but limit is " +
                    std::to_string(MaxSmallAr));
    Overload("RealArAlloc");
  }
  return n >= 0 && p.Take(n);
}

bool PtrArAlloc(PtrArPtr& p, int32_t n) {
  if (n > MaxSmallAr) Overload("PtrArAlloc");
  return n >= 0 && p.Take(n);
}
