#pragma once

#include <functional>
#include <string>

namespace hk {

// What pages reach through window.external: the owner of a browser implements it.
class ScriptBridgeHandler {
 public:
  virtual ~ScriptBridgeHandler() = default;
  // window.external.MW2Command(value): the value as text; no result.
  virtual void MW2Command(const std::string& value) = 0;
  // window.external.MW2GetValue(origin): the origin as text; the text returned to the page.
  // An exception makes the page's call throw with its message.
  virtual std::string MW2GetValue(const std::string& origin) = 0;
};

// Decides from a page's address whether the page may use the bridge.
using ScriptBridgeTrust = std::function<bool(const std::string& uri)>;

}  // namespace hk
