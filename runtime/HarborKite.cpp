// Program entry of the browser runtime.
#include <cstdio>

int main() {
  std::fprintf(stderr, "Harbor Kite: the main window is not built yet.\n");
  return 0;
}
