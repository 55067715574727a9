#pragma once

#include <exception>
#include <functional>
#include <string>

namespace hk::test {

// The message of the error of type E that f raises, or the empty text when f raises none.
// Errors of other types go on to the test.
template <class E = std::exception>
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& error) {
    return error.what();
  }
  return "";
}

}  // namespace hk::test
