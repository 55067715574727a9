#pragma once

#include <cairomm/context.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "TBitmap32.h"
#include "TLayerCollection.h"
#include "TPaintStages.h"
#include "TRect.h"

namespace hk {

enum class TScaleMode { smNormal, smStretch, smScale, smResize };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Keys and buttons held during a mouse event.
using TShiftState = uint32_t;
enum : TShiftState {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Where the bitmap lands on the surface: scales in 16.16 fixed point, shifts in pixels.
struct TPlacementTransform {
  int32_t ScaleX = 0x10000;
  int32_t ScaleY = 0x10000;
  int32_t ShiftX = 0;
  int32_t ShiftY = 0;
  int32_t RevScaleX = 0x10000;
  int32_t RevScaleY = 0x10000;
  friend bool operator==(const TPlacementTransform&, const TPlacementTransform&) = default;
};

// a * b / c in 64 bits, rounded half away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

class TBitmapSurface;
using TNotifyEvent = std::function<void(TBitmapSurface& sender)>;
using TImgMouseEvent = std::function<void(TBitmapSurface& sender, TMouseButton button, TShiftState shift,
                                          int32_t x, int32_t y, TCustomLayer* layer)>;
using TImgMouseMoveEvent =
    std::function<void(TBitmapSurface& sender, TShiftState shift, int32_t x, int32_t y, TCustomLayer* layer)>;
using TPaintStageEvent = std::function<void(TBitmapSurface& sender, TBitmap32& buffer, uint32_t stageNum)>;

// What the top-level bitmap form and the child bitmap frame have in common: a picture shown
// through a back buffer that an ordered list of paint stages renders, and picture-style mouse
// events. It knows nothing of the window system; the two widgets give it their size, colour
// and repaint requests and feed it their paints and mouse events.
class TBitmapSurface {
 public:
  TBitmapSurface();
  virtual ~TBitmapSurface();
  TBitmapSurface(const TBitmapSurface&) = delete;
  TBitmapSurface& operator=(const TBitmapSurface&) = delete;

  // The picture shown. Setting copies the given picture.
  TBitmap32& Bitmap() { return bitmap_; }
  const TBitmap32& Bitmap() const { return bitmap_; }
  void SetBitmap(const TBitmap32& picture);

  float Scale() const { return scale_; }
  void SetScale(float value);
  TScaleMode ScaleMode() const { return scaleMode_; }
  void SetScaleMode(TScaleMode value);
  // Stored offsets; the placement does not use them.
  float OffsetHorz() const { return offsetHorz_; }
  float OffsetVert() const { return offsetVert_; }
  void SetOffsetHorz(float value);
  void SetOffsetVert(float value);
  const TPixelCombineEvent& OnBitmapPixelCombine() const { return bitmap_.OnPixelCombine; }
  void SetOnBitmapPixelCombine(TPixelCombineEvent handler);

  // Slack kept when the back buffer grows; -1 keeps it at exactly the surface size.
  int32_t BufferOversize = 40;
  bool BufferValid() const { return bufferValid_; }
  bool PlacementValid() const { return placementValid_; }
  const TRect& PlacementRect() const { return placementRect_; }
  const TPlacementTransform& PlacementTransform() const { return placementTransform_; }
  int32_t ChangeCount() const { return changeCount_; }
  const TBitmap32& BackBuffer() const { return buffer_; }
  TPaintStages& PaintStages() { return stages_; }
  TLayerCollection& Layers() { return layers_; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TAlign Align = TAlign::alNone;

  int32_t Left() const { return bounds_.Left; }
  int32_t Top() const { return bounds_.Top; }
  int32_t Width() const { return bounds_.Width(); }
  int32_t Height() const { return bounds_.Height(); }
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

  // Marks buffer and placement stale and asks for a repaint.
  virtual void Invalidate();
  void InvalidatePlacement() { placementValid_ = false; }
  // The surface is complete (its widget was realized): the moment to change the stages.
  virtual void Loaded();

  // The background colour as a colour value (system colours allowed).
  virtual TColor Color() const = 0;

  TNotifyEvent OnBitmapResize;
  TNotifyEvent OnChange;
  TNotifyEvent OnGDIOverlay;
  TNotifyEvent OnInitStages;
  TImgMouseEvent OnMouseDown;
  TImgMouseEvent OnMouseUp;
  TImgMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TPaintStageEvent OnPaintStage;
  TNotifyEvent OnResize;
  // A left press and release on the surface, the release inside it.
  TNotifyEvent OnClick;

  virtual void RenderBuffer();
  virtual void RenderOverlay(const Cairo::RefPtr<Cairo::Context>& canvas);
  virtual void BitmapSizeChanged();
  virtual void RaiseInitStages();
  virtual void ScaleChanged() {}
  virtual void SetupDefaultStages();
  virtual TRect GetViewport() const { return {0, 0, Width(), Height()}; }
  virtual void BeginChanges() { ++changeCount_; }
  virtual void NotifyChanged();
  virtual void EndChanges() { --changeCount_; }
  virtual void StageBitmapFrame(TBitmap32& dst, uint32_t stageNum);
  virtual void StageClearBackground(TBitmap32& dst, uint32_t stageNum);
  virtual void StageClearBuffer(TBitmap32& dst, uint32_t stageNum);
  virtual void StageControlFrame(TBitmap32& dst, uint32_t stageNum);
  virtual void StageCustom(TBitmap32& dst, uint32_t stageNum);
  virtual void StageDrawBitmap(TBitmap32& dst, uint32_t stageNum);
  virtual void StageDrawLayers(TBitmap32& dst, uint32_t stageNum);
  virtual TRect ComputeBitmapRect() const;
  virtual TSize ComputeBitmapSize() const;

  void FitBuffer();
  void UpdatePlacement();
  // Always true; sets the sizes autosizing asks for.
  virtual bool CanAutoSize(int32_t& newWidth, int32_t& newHeight);

  // Entry points for the widget. PaintWindow draws the surface onto the window's context.
  virtual void PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc);
  // A press, release or motion at (x, y) in surface pixels. These do what the window system
  // does before and after the surface's own handling (capture, click), then call the virtual
  // operations below.
  void HandleMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void HandleMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void HandleMouseMove(TShiftState shift, int32_t x, int32_t y) { MouseMove(shift, x, y); }
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The window system gave the surface another size or place.
  void SizeAllocated(int32_t width, int32_t height);
  void Moved(int32_t left, int32_t top);

  // True from a left press on the surface until its release (or ReleaseCapture).
  bool LeftButtonHeld() const { return leftHeld_; }
  bool MouseCapture() const { return capture_; }
  // Gives the mouse back, as before a system move or size.
  void ReleaseCapture();

 protected:
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  // The window's size message: by default the platform's Resize.
  virtual void SizeChanged() { Resize(); }
  // Raises OnResize.
  virtual void Resize();
  virtual bool InDesignState() const { return false; }

  // What the widget does for the surface.
  virtual void RequestRepaint() = 0;
  virtual void PlatformSetBounds(const TRect& bounds) = 0;
  // An image of width x height pixels whose memory the window system reads directly, to hold
  // the back buffer: painting then uploads nothing, and painting a valid buffer again is a copy
  // inside the window system. None when the widget cannot give one yet (the buffer then keeps
  // its pixels in memory of its own until it is rendered anew).
  virtual Cairo::RefPtr<Cairo::Surface> CreateBufferImage(int32_t, int32_t) { return {}; }

  void SetBufferValid(bool valid) { bufferValid_ = valid; }

 private:
  // A property that moves the bitmap: when it changes, the placement is stale and the change
  // is told.
  template <class T>
  void SetPlacementProperty(T& field, T value) {
    if (value == field) return;
    InvalidatePlacement();
    field = value;
    NotifyChanged();
  }
  void RunStage(int32_t index);
  std::shared_ptr<TColor32[]> AllocateBuffer(int32_t width, int32_t height);
  TSize AutoSizeOfBitmap() const;

  TBitmap32 buffer_;
  // The image that holds the back buffer's pixels, when the widget gave one.
  Cairo::RefPtr<Cairo::Surface> bufferImage_;
  TBitmap32 bitmap_;
  TPlacementTransform placementTransform_;
  TLayerCollection layers_{&placementTransform_};
  TPaintStages stages_;
  TRect bounds_;
  TRect placementRect_;
  bool bufferValid_ = false;
  bool placementValid_ = false;
  int32_t changeCount_ = 0;
  float scale_ = 1.0f;
  TScaleMode scaleMode_ = TScaleMode::smNormal;
  float offsetHorz_ = 0.0f;
  float offsetVert_ = 0.0f;
  bool autoSize_ = false;
  bool capture_ = false;
  bool leftHeld_ = false;
};

}  // namespace hk
