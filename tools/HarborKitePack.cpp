// harbor-kite-pack: the command-line tool with which authors build browsers.
#include <iostream>

#include "PackTool.h"

int main(int argc, char** argv) {
  return hk::RunPackTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
