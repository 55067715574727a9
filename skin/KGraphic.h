#pragma once

#include <functional>
#include <string>

#include "KMediaList.h"
#include "TBitmap32.h"

namespace hk {

// A skin picture: names a file, keeps its own processed copy of the cached picture, gives it
// its transparency and carries the sliced flag and the inner rectangle for nine-slice
// drawing. The work is lazy: changes only mark the picture dirty and raise the change; the
// next GetBitmap loads and processes.
class KGraphic {
 public:
  // Bits of Dirty.
  static constexpr uint8_t kReload = 1;
  static constexpr uint8_t kTransparency = 2;
  static constexpr uint8_t kPending = 4;
  static constexpr uint8_t kAllDirty = 15;

  // Transparency modes.
  static constexpr uint8_t kOpaque = 0;
  static constexpr uint8_t kColorKey = 4;

  using TChangeHandler = std::function<void(KGraphic& sender)>;

  explicit KGraphic(KMediaList& cache = MediaList()) : cache_(cache) {}
  virtual ~KGraphic() = default;
  KGraphic(const KGraphic&) = delete;
  KGraphic& operator=(const KGraphic&) = delete;

  const std::string& FileName() const { return fileName_; }
  // An empty name, or the name already held (exact comparison), changes nothing.
  void SetFileName(const std::string& name);
  bool Sliced() const { return sliced_; }
  void SetSliced(bool value);
  uint8_t TransparencyMode() const { return transparencyMode_; }
  void SetTransparencyMode(uint8_t mode);
  TColor KeyColor() const { return keyColor_; }
  void SetKeyColor(TColor color);
  uint8_t Dirty() const { return dirty_; }
  // Inner (stretch) rectangle for nine-slice drawing; written directly by its users.
  TRect InnerRect{10, 10, 30, 30};

  void SetChangeHandler(TChangeHandler handler) { changeHandler_ = std::move(handler); }
  virtual void RaiseChange();

  // The processed picture, in opaque draw mode; empty while no file is named.
  TBitmap32& GetBitmap();

 private:
  void ApplyTransparency();

  KMediaList& cache_;
  std::string fileName_;
  bool sliced_ = false;
  TBitmap32 picture_;
  uint8_t dirty_ = kAllDirty;
  uint8_t transparencyMode_ = kOpaque;
  TChangeHandler changeHandler_;
  TColor keyColor_ = 0;
};

}  // namespace hk
