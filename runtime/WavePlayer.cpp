/*
 * Plays one sound file through a GStreamer playbin pipeline. Start builds the pipeline and sets it
 * playing. Play then watches its bus on the main loop, while PlaySync blocks on the bus until the
 * end. Both feed bus messages to HandleMessage, which raises started_ and decides when playing is
 * over. Finish tears the pipeline down and raises finished_, so each pipeline that existed yields
 * exactly one finished_.
 */
#include "WavePlayer.h"

#include <gst/gst.h>

#include <cstdlib>
#include <mutex>

namespace hk {
namespace {

constexpr const char* kSinkVariable = "HK_AUDIO_SINK";
constexpr guint kPlayAudioOnly = 0x2;  // GST_PLAY_FLAG_AUDIO of playbin

bool InitGStreamer() {
  // A failed initialisation is also remembered, so later calls return false without retrying.
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = gst_init_check(nullptr, nullptr, nullptr); });
  return ready;
}

GstElement* MakeAudioSink() {
  const char* description = std::getenv(kSinkVariable);
  if (!description || !*description) return nullptr;
  // Ghost pads are made for the bin's unlinked pads so playbin can link it. On a parse failure the
  // result is null, and playbin's automatic sink stays in place.
  return gst_parse_bin_from_description(description, TRUE, nullptr);
}

}  // namespace

WavePlayer::WavePlayer() = default;

WavePlayer::~WavePlayer() { Stop(); }

bool WavePlayer::Start() {
  // Only one pipeline exists at a time. A sound still playing is ended first, and it raises
  // finished_.
  Stop();
  if (!InitGStreamer() || !g_file_test(fileName_.c_str(), G_FILE_TEST_IS_REGULAR)) return false;
  // A file URI needs an absolute path, so a relative file name is resolved against the current
  // folder first.
  gchar* absolute = g_canonicalize_filename(fileName_.c_str(), nullptr);
  gchar* uri = g_filename_to_uri(absolute, nullptr, nullptr);
  g_free(absolute);
  if (!uri) return false;
  pipeline_ = gst_element_factory_make("playbin", nullptr);
  if (!pipeline_) {
    g_free(uri);
    return false;
  }
  // Takes ownership of the floating reference, balanced by the unref in Finish.
  gst_object_ref_sink(pipeline_);
  g_object_set(pipeline_, "uri", uri, "flags", kPlayAudioOnly, nullptr);
  g_free(uri);
  if (GstElement* sink = MakeAudioSink()) g_object_set(pipeline_, "audio-sink", sink, nullptr);
  startedRaised_ = false;
  reachedEnd_ = false;
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    Finish();
    return false;
  }
  return true;
}

void WavePlayer::Play() {
  if (!Start()) return;
  GstBus* bus = gst_element_get_bus(pipeline_);
  // The watch runs on the default main context, so OnBusMessage is only called while the main loop
  // runs.
  busWatch_ = gst_bus_add_watch(bus, reinterpret_cast<GstBusFunc>(&WavePlayer::OnBusMessage), this);
  gst_object_unref(bus);
}

bool WavePlayer::PlaySync() {
  if (!Start()) return false;
  GstBus* bus = gst_element_get_bus(pipeline_);
  const auto kinds = static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_STATE_CHANGED);
  bool over = false;
  while (!over) {
    // Waits without a time limit and only for the three kinds HandleMessage acts on.
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE, kinds);
    if (!message) break;
    over = HandleMessage(message);
    gst_message_unref(message);
  }
  gst_object_unref(bus);
  // Read before Finish, so the result is captured before the pipeline is torn down. An error
  // message leaves it false.
  const bool played = reachedEnd_;
  Finish();
  return played;
}

bool WavePlayer::HandleMessage(GstMessage* message) {
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_STATE_CHANGED:
      // Every element in the pipeline posts state changes. Only the pipeline's own first arrival
      // at PLAYING raises started_, once per Start.
      if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline_) && !startedRaised_) {
        GstState state;
        gst_message_parse_state_changed(message, nullptr, &state, nullptr);
        if (state == GST_STATE_PLAYING) {
          startedRaised_ = true;
          started_.emit();
        }
      }
      return false;
    case GST_MESSAGE_EOS:
      reachedEnd_ = true;
      return true;
    case GST_MESSAGE_ERROR:
      return true;
    default:
      return false;
  }
}

int WavePlayer::OnBusMessage(GstBus*, GstMessage* message, void* data) {
  auto* self = static_cast<WavePlayer*>(data);
  if (!self->HandleMessage(message)) return G_SOURCE_CONTINUE;
  // Finish skips g_source_remove for this source, which ends by being returned from here.
  self->busWatch_ = 0;  // returning G_SOURCE_REMOVE drops the watch
  self->Finish();
  return G_SOURCE_REMOVE;
}

void WavePlayer::Stop() {
  if (pipeline_) Finish();
}

void WavePlayer::Finish() {
  if (busWatch_) {
    g_source_remove(busWatch_);
    busWatch_ = 0;
  }
  GstElement* pipeline = pipeline_;
  // Cleared before the state change and the signal, so Playing() is false in finished_ handlers
  // and a Stop there does nothing.
  pipeline_ = nullptr;
  if (!pipeline) return;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  finished_.emit();
}

}  // namespace hk
