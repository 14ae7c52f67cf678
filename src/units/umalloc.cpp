#include "units/umalloc.h"

#include "platform/console.h"
#include "platform/program_exit.h"

int64_t MultWordVal(int64_t a, int64_t b) { return a * b; }

void Overload(const std::string& message) {
  Con().Write("HALTING! -- Structure too big");
  Con().LineEnd();
  Con().Write(message);
  Con().LineEnd();
  EndProgram(1, true);
}

bool IntArAlloc(IntArPtr& p, int32_t n) {
  if (n > MaxIntAr) {
    Con().Write("Requested " + std::to_string(n) + " integers but max available is " +
                std::to_string(MaxIntAr));
    Con().LineEnd();
    Overload("IntArAlloc");
  }
  return n >= 0 && p.Take(n);
}

void IntArDealloc(IntArPtr& p, int32_t /*n*/) { p.Reset(); }

bool RealArAlloc(RealArPtr& p, int32_t n) {
  if (n > MaxSmallAr) {
    Con().Write("Requested " + std::to_string(n) + " but limit is " + std::to_string(MaxSmallAr));
    Con().LineEnd();
    Overload("RealArAlloc");
  }
  return n >= 0 && p.Take(n);
}

bool PtrArAlloc(PtrArPtr& p, int32_t n) {
  if (n > MaxSmallAr) Overload("PtrArAlloc");
  return n >= 0 && p.Take(n);
}
