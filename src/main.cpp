// Entry point: hands the arguments to the driver on the terminal console.
#include <cstdio>

int main() {
  std::puts("kestra: not yet assembled");
  return 1;
}
