/*
 * A widget that shows bitmap_ placed by a scale mode, with layers and focus frames on top, through
 * a back buffer. A list of paint stages renders that buffer, and buffer pixels come from a Cairo
 * RGB24 image surface whenever one with a matching stride can be made. Changes to the bitmap or
 * the layers raise OnChange, and a bitmap resize auto-sizes the widget and invalidates everything.
 * PaintWindow fits the buffer to the viewport, renders it again when it is marked invalid, copies
 * the viewport to the Cairo context and then draws overlays. The mouse handlers track the left
 * button so that a release inside the client rectangle fires OnClick.
 */
#include "TBitmapSurface.h"

#include <cairomm/surface.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace hk {
namespace {

// To the nearest integer, ties to even.
int32_t RoundEven(double value) { return int32_t(std::nearbyint(value)); }

// A dotted focus rectangle: every other pixel of the outline gets its colour inverted.
void DrawFocusRect(TBitmap32& dst, const TRect& rect) {
  const TRect r = IntersectRect(rect, dst.BoundsRect());
  if (r.IsEmpty()) return;
  auto invert = [&dst](int32_t x, int32_t y) {
    // After clipping, x and y are non-negative, so the parity test gives a checkerboard. The XOR
    // flips the three colour bytes and keeps alpha.
    if ((x + y) % 2 == 0) dst.SetPixel(x, y, dst.Pixel(x, y) ^ 0x00FFFFFFu);
  };
  for (int32_t x = r.Left; x < r.Right; ++x) {
    invert(x, r.Top);
    // A one-row rectangle skips its bottom line, because inverting the same pixel twice would undo
    // it. The same check at 608 covers one-column rectangles.
    if (r.Bottom - 1 != r.Top) invert(x, r.Bottom - 1);
  }
  // The vertical sides leave out the corner rows, which the horizontal loop has already inverted.
  for (int32_t y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Right - 1 != r.Left) invert(r.Right - 1, y);
  }
}

}  // namespace

// a·b/c in 64 bits, with halves rounded away from zero. It gives -1 when c is 0 or the result
// leaves int32. For example, MulDiv(-3, 1, 2) gives magnitude (3+1)/2 = 2, returned as -2.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t(a) * int64_t(b);
  const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
  const int64_t result = (product < 0) != (c < 0) ? -magnitude : magnitude;
  if (result > std::numeric_limits<int32_t>::max() || result < std::numeric_limits<int32_t>::min()) return -1;
  return int32_t(result);
}

TBitmapSurface::TBitmapSurface() {
  // The back buffer stays inside its change bracket for good: it never notifies anybody.
  buffer_.BeginUpdate();
  // Every later buffer size change asks AllocateBuffer for the pixels.
  buffer_.SetAllocator([this](int32_t width, int32_t height) { return AllocateBuffer(width, height); });
  bitmap_.OnChange = [this](TBitmap32&) { NotifyChanged(); };
  bitmap_.OnResize = [this](TBitmap32&) { BitmapSizeChanged(); };
  layers_.OnChange = [this] { NotifyChanged(); };
  SetupDefaultStages();
}

TBitmapSurface::~TBitmapSurface() {
  BeginChanges();
  // bitmap_ and layers_ outlive this body and their handlers capture this, so the handlers are
  // cleared before the object is half destroyed.
  bitmap_.OnChange = nullptr;
  bitmap_.OnResize = nullptr;
  layers_.OnChange = nullptr;
}

void TBitmapSurface::SetBitmap(const TBitmap32& picture) {
  // Assign may resize the bitmap, which runs BitmapSizeChanged through OnResize and NotifyChanged
  // through OnChange.
  InvalidatePlacement();
  bitmap_.Assign(picture);
}

void TBitmapSurface::SetScale(float value) {
  // The lower bound keeps scaled sizes positive in smScale.
  if (value < 0.001f) value = 0.001f;
  if (value == scale_) return;
  InvalidatePlacement();
  scale_ = value;
  ScaleChanged();
  NotifyChanged();
}

void TBitmapSurface::SetScaleMode(TScaleMode value) { SetPlacementProperty(scaleMode_, value); }

void TBitmapSurface::SetOffsetHorz(float value) { SetPlacementProperty(offsetHorz_, value); }

void TBitmapSurface::SetOffsetVert(float value) { SetPlacementProperty(offsetVert_, value); }

void TBitmapSurface::SetOnBitmapPixelCombine(TPixelCombineEvent handler) {
  bitmap_.OnPixelCombine = std::move(handler);
  NotifyChanged();
}

void TBitmapSurface::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  // Turning auto-size off keeps the current bounds. Turning it on resizes at once.
  if (!autoSize_) return;
  int32_t width = Width();
  int32_t height = Height();
  if (CanAutoSize(width, height)) SetBounds(Left(), Top(), width, height);
}

void TBitmapSurface::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  bufferValid_ = false;
  // resized must be computed before bounds_ is overwritten, since Width and Height read bounds_.
  const bool resized = width != Width() || height != Height();
  bounds_ = {left, top, left + width, top + height};
  PlatformSetBounds(bounds_);
  if (resized) SizeChanged();
}

void TBitmapSurface::SizeAllocated(int32_t width, int32_t height) {
  // Unlike SetBounds, this keeps left and top and does not call PlatformSetBounds.
  if (width == Width() && height == Height()) return;
  bufferValid_ = false;
  bounds_ = {Left(), Top(), Left() + width, Top() + height};
  SizeChanged();
}

void TBitmapSurface::Moved(int32_t left, int32_t top) {
  // A move alone keeps the buffer valid.
  bounds_ = {left, top, left + Width(), top + Height()};
}

void TBitmapSurface::Invalidate() {
  bufferValid_ = false;
  placementValid_ = false;
  RequestRepaint();
}

void TBitmapSurface::Loaded() {
  bufferValid_ = false;
  RaiseInitStages();
}

void TBitmapSurface::RaiseInitStages() {
  if (OnInitStages) OnInitStages(*this);
}

void TBitmapSurface::SetupDefaultStages() {
  static constexpr TPaintStage kDefaults[] = {
      {true, true, PST_CLEAR_BACKGND, 0},  {true, false, PST_CONTROL_FRAME, 0},
      {true, true, PST_DRAW_BITMAP, 0},    {true, false, PST_BITMAP_FRAME, 0},
      {true, true, PST_DRAW_LAYERS, LOB_VISIBLE},
  };
  // The layer stage's Parameter is the option mask that StageDrawLayers tests, so only layers with
  // LOB_VISIBLE are drawn by it.
  for (const TPaintStage& stage : kDefaults) stages_.Add() = stage;
}

void TBitmapSurface::NotifyChanged() {
  if (changeCount_ == 0 && OnChange) OnChange(*this);
}

void TBitmapSurface::BitmapSizeChanged() {
  if (autoSize_) {
    const TSize size = AutoSizeOfBitmap();
    // Both sides must be positive, so an empty bitmap never shrinks the widget to nothing.
    if (size.cx > 0 && size.cy > 0) SetBounds(Left(), Top(), size.cx, size.cy);
  }
  if (OnBitmapResize) OnBitmapResize(*this);
  InvalidatePlacement();
  Invalidate();
}

TSize TBitmapSurface::AutoSizeOfBitmap() const {
  if (scaleMode_ == TScaleMode::smScale) {
    // With ties to even, a width of 3 at scale 1.5 gives 4.5, which becomes 4.
    return {RoundEven(double(bitmap_.Width()) * scale_), RoundEven(double(bitmap_.Height()) * scale_)};
  }
  return {bitmap_.Width(), bitmap_.Height()};
}

bool TBitmapSurface::CanAutoSize(int32_t& newWidth, int32_t& newHeight) {
  InvalidatePlacement();
  const TSize size = AutoSizeOfBitmap();
  // At design time with an empty bitmap, the proposed size is left as it is.
  if (InDesignState() && (size.cx <= 0 || size.cy <= 0)) return true;
  // An edge alignment fixes one dimension from outside. Left or right alignment takes only the
  // width, and top or bottom takes only the height.
  if (Align == TAlign::alNone || Align == TAlign::alLeft || Align == TAlign::alRight) newWidth = size.cx;
  if (Align == TAlign::alNone || Align == TAlign::alTop || Align == TAlign::alBottom) newHeight = size.cy;
  return true;
}

TSize TBitmapSurface::ComputeBitmapSize() const {
  const int32_t bw = bitmap_.Width();
  const int32_t bh = bitmap_.Height();
  if (bitmap_.Empty() || Width() == 0 || Height() == 0) return {0, 0};
  switch (scaleMode_) {
    case TScaleMode::smNormal:
      return {bw, bh};
    case TScaleMode::smStretch:
      return {Width(), Height()};
    case TScaleMode::smScale:
      return {RoundEven(double(bw) * scale_), RoundEven(double(bh) * scale_)};
    // The bitmap fits inside the widget with its aspect kept. A 200x100 widget and a 100x100
    // bitmap give sx=2 and sy=1, so the result is {100, 100}.
    case TScaleMode::smResize: {
      const float sx = float(double(Width()) / bw);
      const float sy = float(double(Height()) / bh);
      if (sx >= sy) return {RoundEven(double(bw) * sy), Height()};
      return {Width(), RoundEven(double(bh) * sx)};
    }
  }
  return {0, 0};
}

TRect TBitmapSurface::ComputeBitmapRect() const {
  if (bitmap_.Empty()) return {};
  const TSize size = ComputeBitmapSize();
  return {0, 0, size.cx, size.cy};
}

void TBitmapSurface::UpdatePlacement() {
  if (placementValid_) return;
  placementRect_ = ComputeBitmapRect();
  const int32_t rw = placementRect_.Width();
  const int32_t rh = placementRect_.Height();
  const int32_t bw = bitmap_.Width();
  const int32_t bh = bitmap_.Height();
  if (rw > 0 && rh > 0 && !bitmap_.Empty()) {
    // 16.16 fixed-point factors in both directions. A bitmap 200 wide shown 300 wide gives 98304
    // (1.5) and MulDiv(200, 65536, 300) = 43691.
    placementTransform_ = {MulDiv(rw, 0x10000, bw), MulDiv(rh, 0x10000, bh), placementRect_.Left,
                           placementRect_.Top,     MulDiv(bw, 0x10000, rw), MulDiv(bh, 0x10000, rh)};
  } else {
    placementTransform_ = {};
  }
  placementValid_ = true;
}

void TBitmapSurface::FitBuffer() {
  const TRect viewport = GetViewport();
  const int32_t w = std::max(viewport.Width(), 0);
  const int32_t h = std::max(viewport.Height(), 0);
  const int32_t bw = buffer_.Width();
  const int32_t bh = buffer_.Height();
  if (bw == w && bh == h) return;
  // BufferOversize -1 makes the buffer follow the viewport exactly. Any other value adds
  // hysteresis: it grows to the size plus the oversize, and shrinks only when the viewport falls
  // more than the oversize below it. With oversize 40 and width 100, a viewport of 120 gives 160,
  // 130 keeps 160, and 110 shrinks it to 110.
  if (BufferOversize == -1) {
    buffer_.SetSize(w, h);
    bufferValid_ = false;
    return;
  }
  int32_t newWidth = bw;
  int32_t newHeight = bh;
  if (bw < w) newWidth = w + BufferOversize;
  if (bh < h) newHeight = h + BufferOversize;
  if (w < bw - BufferOversize) newWidth = w;
  if (h < bh - BufferOversize) newHeight = h;
  if (newWidth != bw || newHeight != bh) {
    buffer_.SetSize(newWidth, newHeight);
    bufferValid_ = false;
  }
}

std::shared_ptr<TColor32[]> TBitmapSurface::AllocateBuffer(int32_t width, int32_t height) {
  // Each call replaces bufferImage_, so it always belongs to the latest allocation.
  bufferImage_ = width > 0 && height > 0 ? CreateBufferImage(width, height) : Cairo::RefPtr<Cairo::Surface>();
  cairo_surface_t* image = bufferImage_ ? bufferImage_->cobj() : nullptr;
  // The buffer's rows are exactly width pixels, so a surface is used only when its stride matches.
  // Otherwise null makes the bitmap use memory of its own.
  if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_RGB24 ||
      cairo_image_surface_get_stride(image) != width * int(sizeof(TColor32))) {
    bufferImage_.clear();
    return nullptr;
  }
  auto* pixels = reinterpret_cast<TColor32*>(cairo_image_surface_get_data(image));
  // The buffer keeps the image alive for as long as it uses the image's pixels.
  return std::shared_ptr<TColor32[]>(std::make_shared<Cairo::RefPtr<Cairo::Surface>>(bufferImage_), pixels);
}

void TBitmapSurface::RenderBuffer() {
  UpdatePlacement();
  // Stages run in list order, each drawing over what the previous ones left in the buffer.
  for (int32_t i = 0; i < stages_.Count(); ++i) RunStage(i);
  bufferValid_ = true;
}

void TBitmapSurface::RunStage(int32_t index) {
  const TPaintStage& stage = stages_[index];
  // A stage runs only if its flag for the current state, design or run time, is set.
  if (!(InDesignState() ? stage.DsgnTime : stage.RunTime)) return;
  const uint32_t number = uint32_t(index);
  switch (stage.Stage) {
    case PST_CUSTOM: StageCustom(buffer_, number); break;
    case PST_CLEAR_BUFFER: StageClearBuffer(buffer_, number); break;
    case PST_CLEAR_BACKGND: StageClearBackground(buffer_, number); break;
    case PST_DRAW_BITMAP: StageDrawBitmap(buffer_, number); break;
    case PST_DRAW_LAYERS: StageDrawLayers(buffer_, number); break;
    case PST_CONTROL_FRAME: StageControlFrame(buffer_, number); break;
    case PST_BITMAP_FRAME: StageBitmapFrame(buffer_, number); break;
    default: break;
  }
}

void TBitmapSurface::StageCustom(TBitmap32& dst, uint32_t stageNum) {
  if (OnPaintStage) OnPaintStage(*this, dst, stageNum);
}

void TBitmapSurface::StageClearBuffer(TBitmap32& dst, uint32_t) { dst.Clear(ColorToColor32(Color())); }

void TBitmapSurface::StageClearBackground(TBitmap32& dst, uint32_t) {
  const TColor32 color = ColorToColor32(Color());
  // When the bitmap is empty or not opaque, it does not cover its rectangle, so the whole buffer
  // is cleared. Otherwise only the four bands around placementRect_ are filled, because the bitmap
  // overwrites the rest.
  if (bitmap_.Empty() || bitmap_.DrawMode != TDrawMode::dmOpaque) {
    dst.Clear(color);
    return;
  }
  const TRect& r = placementRect_;
  const int32_t w = Width();
  const int32_t h = Height();
  if (r.Left > 0 || r.Right < w || r.Top > 0 || r.Bottom < h) {
    dst.FillRectS({0, 0, w, r.Top}, color);
    dst.FillRectS({0, r.Bottom, w, h}, color);
    dst.FillRectS({0, r.Top, r.Left, r.Bottom}, color);
    dst.FillRectS({r.Right, r.Top, w, r.Bottom}, color);
  }
}

void TBitmapSurface::StageDrawBitmap(TBitmap32& dst, uint32_t) {
  if (bitmap_.Empty() || placementRect_.IsEmpty()) return;
  // The lock spans the draw of the bitmap into the buffer.
  TBitmapLock lock(bitmap_);
  dst.Draw(placementRect_, bitmap_.BoundsRect(), bitmap_);
}

void TBitmapSurface::StageDrawLayers(TBitmap32& dst, uint32_t stageNum) {
  const uint32_t mask = stages_[int32_t(stageNum)].Parameter;
  for (int32_t i = 0; i < layers_.Count(); ++i) {
    if (layers_.Items(i).LayerOptions & mask) layers_.Items(i).Paint(dst);
  }
}

void TBitmapSurface::StageControlFrame(TBitmap32& dst, uint32_t) { DrawFocusRect(dst, ClientRect()); }

void TBitmapSurface::StageBitmapFrame(TBitmap32& dst, uint32_t) { DrawFocusRect(dst, placementRect_); }

void TBitmapSurface::PaintWindow(const Cairo::RefPtr<Cairo::Context>& dc) {
  FitBuffer();
  if (!bufferValid_) {
    // A buffer sized before the widget had a window moves into the window system's memory, as
    // it is rendered anew anyway.
    if (!bufferImage_) buffer_.MoveToAllocatorMemory();
    // The window system may still be reading the pixels of the last paint: they are
    // overwritten only when it is done, and it learns afterwards that they changed.
    if (bufferImage_) bufferImage_->flush();
    RenderBuffer();
    if (bufferImage_) bufferImage_->mark_dirty();
  }
  // The area copied is limited to the pixels the buffer actually has.
  const TRect viewport = IntersectRect(GetViewport(), buffer_.BoundsRect());
  {
    TBitmapLock lock(buffer_);
    if (!viewport.IsEmpty()) {
      Cairo::RefPtr<Cairo::Surface> image = bufferImage_;
      if (!image) {
        // Without an image surface, the buffer's own pixels are wrapped with a stride of width × 4
        // bytes.
        image = Cairo::ImageSurface::create(reinterpret_cast<unsigned char*>(buffer_.Bits()), Cairo::FORMAT_RGB24,
                                            buffer_.Width(), buffer_.Height(), buffer_.Width() * 4);
      }
      dc->save();
      // SOURCE replaces the destination pixels instead of blending over them.
      dc->set_operator(Cairo::OPERATOR_SOURCE);
      dc->set_source(image, 0, 0);
      dc->rectangle(viewport.Left, viewport.Top, viewport.Width(), viewport.Height());
      dc->fill();
      dc->restore();
    }
  }
  // Overlays are drawn straight onto the context after the copy, so they never enter the buffer.
  RenderOverlay(dc);
}

void TBitmapSurface::RenderOverlay(const Cairo::RefPtr<Cairo::Context>& canvas) {
  for (int32_t i = 0; i < layers_.Count(); ++i) {
    if (layers_.Items(i).LayerOptions & LOB_GDI_OVERLAY) layers_.Items(i).PaintGDI(canvas);
  }
  if (OnGDIOverlay) OnGDIOverlay(*this);
}

void TBitmapSurface::HandleMouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == TMouseButton::mbLeft) leftHeld_ = true;
  MouseDown(button, shift, x, y);
}

void TBitmapSurface::HandleMouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  // Any button release ends the capture.
  capture_ = false;
  if (button == TMouseButton::mbLeft) {
    // A click needs a left press that this widget saw and a release inside its client rectangle.
    // ReleaseCapture clears the flag, so a system drag produces no click.
    const bool click = leftHeld_ && ClientRect().Contains(x, y);
    leftHeld_ = false;
    if (click && OnClick) OnClick(*this);
  }
  MouseUp(button, shift, x, y);
}

void TBitmapSurface::ReleaseCapture() {
  capture_ = false;
  leftHeld_ = false;
}

void TBitmapSurface::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  capture_ = true;
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y, nullptr);
}

void TBitmapSurface::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseMove) OnMouseMove(*this, shift, x, y, nullptr);
}

void TBitmapSurface::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y, nullptr);
}

void TBitmapSurface::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TBitmapSurface::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(*this);
}

void TBitmapSurface::Resize() {
  if (OnResize) OnResize(*this);
}

}  // namespace hk
