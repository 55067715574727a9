#pragma once

#include <sigc++/signal.h>

#include <string>

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace hk {

// Plays a sound file once through GStreamer, either in the background or synchronously until
// its end. A file that is missing or cannot be played is skipped without a message.
//
// The audio output is GStreamer's automatic choice unless the environment variable
// HK_AUDIO_SINK holds a sink description in gst-launch syntax, for example
// "fakesink sync=true" for machines without sound or for tests.
class WavePlayer {
 public:
  WavePlayer();
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }
  const std::string& FileName() const { return fileName_; }

  // Starts playing and returns at once; the GTK main loop reports the end.
  void Play();
  // Plays and returns when the sound has ended: true when it played to its end.
  bool PlaySync();
  // Stops a sound that is playing in the background.
  void Stop();
  bool Playing() const { return pipeline_ != nullptr; }

  // Raised when the sound starts playing, and when it ends (at its end, on an error or when
  // stopped), on the thread that called Play or PlaySync.
  sigc::signal<void()>& signal_started() { return started_; }
  sigc::signal<void()>& signal_finished() { return finished_; }

 private:
  bool Start();
  // Handles one bus message; true when playing is over.
  bool HandleMessage(GstMessage* message);
  void Finish();
  static int OnBusMessage(GstBus* bus, GstMessage* message, void* self);

  std::string fileName_;
  GstElement* pipeline_ = nullptr;
  unsigned busWatch_ = 0;
  bool startedRaised_ = false;
  bool reachedEnd_ = false;
  sigc::signal<void()> started_;
  sigc::signal<void()> finished_;
};

}  // namespace hk
