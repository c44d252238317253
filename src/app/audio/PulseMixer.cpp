#include "audio/PulseMixer.h"
#include "audio/PulseConnection.h"

#include <QObject>

#include <algorithm>

namespace tarvo {

namespace {

// The slider's top is the server's full volume.
pa_volume_t ServerVolume(int volume) {
    return volume >= 65535 ? PA_VOLUME_NORM : static_cast<pa_volume_t>(std::max(0, volume));
}

int MixerVolume(const pa_cvolume& volume) {
    return static_cast<int>(std::min<pa_volume_t>(pa_cvolume_avg(&volume), 65535));
}

// Sound servers give no description to some lines.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// The server's answer to a change, which comes on the connection's thread while the
// caller waits in Finish.
struct TReply {
    PulseConnection* Pulse;
    int Success = 0;

    static void Answer(pa_context*, int success, void* self) {
        auto* reply = static_cast<TReply*>(self);
        reply->Success = success;
        reply->Pulse->Signal();
    }
};

} // namespace

// A sink or a source, whose descriptions share these fields.
template <class Info> PulseMixer::TLine Line(const Info& info, bool output) {
    PulseMixer::TLine line;
    line.Info = {Text(info.name), Text(info.description), output, false, info.channel_map.channels};
    line.Volume = info.volume;
    line.Muted = info.mute != 0;
    return line;
}

// One reading of the server: its defaults, then its sinks, then its sources, each a reply
// of its own; the last reply puts them in place.
struct PulseMixer::TRefresh {
    PulseMixer* Mixer = nullptr;
    TServer Server;
    std::vector<TLine> Sinks, Sources;
    int Pending = 3;

    // One of the three replies is in.
    static void Arrived(TRefresh* refresh) {
        if (--refresh->Pending == 0)
            refresh->Mixer->Commit();
    }
};

PulseMixer::PulseMixer()
    : owner_(std::make_unique<QObject>()),
      pulse_(std::make_unique<PulseConnection>("Tarvo mixer")) {
    PulseLock lock(*pulse_);
    if (!pulse_->Ready())
        return;
    pa_context_set_subscribe_callback(pulse_->Context(), &PulseMixer::OnEvent, this);
    pulse_->Finish(pa_context_subscribe(
        pulse_->Context(),
        static_cast<pa_subscription_mask_t>(
            PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
        [](pa_context*, int, void* pulse) { static_cast<PulseConnection*>(pulse)->Signal(); },
        pulse_.get()));
    Refresh();
    pulse_->Wait([this] { return loaded_ > 0 || !pulse_->Ready(); });
}

PulseMixer::~PulseMixer() {
    // Disconnecting cancels a reading in flight, so no callback comes while the
    // connection goes.
    {
        PulseLock lock(*pulse_);
        pa_context_set_subscribe_callback(pulse_->Context(), nullptr, nullptr);
        pa_context_disconnect(pulse_->Context());
    }
    pulse_.reset();
}

bool PulseMixer::Present() const {
    PulseLock lock(*pulse_);
    return pulse_->Ready() && loaded_ > 0;
}

std::vector<TMixerLine> PulseMixer::Lines() const {
    PulseLock lock(*pulse_);
    std::vector<TMixerLine> lines;
    for (const TLine& line : lines_)
        lines.push_back(line.Info);
    return lines;
}

std::optional<int> PulseMixer::Volume(const std::string& line) const {
    PulseLock lock(*pulse_);
    if (const TLine* found = Find(line))
        return MixerVolume(found->Volume);
    return std::nullopt;
}

bool PulseMixer::SetVolume(const std::string& line, int volume) {
    PulseLock lock(*pulse_);
    TLine* found = Find(line);
    if (found == nullptr || !pulse_->Ready())
        return false;
    pa_cvolume wanted;
    pa_cvolume_set(&wanted, static_cast<unsigned>(found->Info.Channels), ServerVolume(volume));
    TReply reply{pulse_.get()};
    pa_operation* operation =
        found->Info.Output ? pa_context_set_sink_volume_by_name(pulse_->Context(), line.c_str(),
                                                                &wanted, TReply::Answer, &reply)
                           : pa_context_set_source_volume_by_name(pulse_->Context(), line.c_str(),
                                                                  &wanted, TReply::Answer, &reply);
    if (!pulse_->Finish(operation) || reply.Success == 0)
        return false;
    found = Find(line);
    if (found != nullptr)
        found->Volume = wanted;
    return true;
}

std::optional<bool> PulseMixer::Muted(const std::string& line) const {
    PulseLock lock(*pulse_);
    if (const TLine* found = Find(line))
        return found->Muted;
    return std::nullopt;
}

bool PulseMixer::SetMuted(const std::string& line, bool muted) {
    PulseLock lock(*pulse_);
    TLine* found = Find(line);
    if (found == nullptr || !pulse_->Ready())
        return false;
    TReply reply{pulse_.get()};
    pa_operation* operation =
        found->Info.Output ? pa_context_set_sink_mute_by_name(pulse_->Context(), line.c_str(),
                                                              muted, TReply::Answer, &reply)
                           : pa_context_set_source_mute_by_name(pulse_->Context(), line.c_str(),
                                                                muted, TReply::Answer, &reply);
    if (!pulse_->Finish(operation) || reply.Success == 0)
        return false;
    found = Find(line);
    if (found != nullptr)
        found->Muted = muted;
    return true;
}

std::string PulseMixer::Details() const {
    PulseLock lock(*pulse_);
    if (!pulse_->Ready() || loaded_ == 0)
        return "Ingen ljudserver svarar: " + pulse_->Error() + "\n";
    std::string text = "Ljudserver: " + server_.Name + " " + server_.Version + "\n" +
                       "Standardutgång: " + server_.DefaultSink + "\n" +
                       "Standardingång: " + server_.DefaultSource + "\n";
    for (const TLine& line : lines_) {
        const int volume = MixerVolume(line.Volume);
        text += "\n" + std::string(line.Info.Output ? "Utgång " : "Ingång ") + line.Info.Name +
                "\n  " + line.Info.Description + "\n  " + std::to_string(line.Info.Channels) +
                " kanaler, volym " + std::to_string(volume) + " (" +
                std::to_string((volume * 100 + 32767) / 65535) + " %)" +
                (line.Muted ? ", tyst" : "") + "\n";
    }
    return text;
}

void PulseMixer::SetOnChange(std::function<void()> onChange) {
    onChange_ = std::move(onChange);
}

void PulseMixer::Refresh() {
    if (refresh_ != nullptr) {
        refreshAgain_ = true;
        return;
    }
    refresh_ = std::make_unique<TRefresh>();
    TRefresh* refresh = refresh_.get();
    refresh->Mixer = this;
    pa_context* context = pulse_->Context();
    pa_operation* server = pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* r) {
            auto* refresh = static_cast<TRefresh*>(r);
            if (info != nullptr)
                refresh->Server = {Text(info->server_name), Text(info->server_version),
                                   Text(info->default_sink_name), Text(info->default_source_name)};
            TRefresh::Arrived(refresh);
        },
        refresh);
    pa_operation* sinks = pa_context_get_sink_info_list(
        context,
        [](pa_context*, const pa_sink_info* info, int eol, void* r) {
            auto* refresh = static_cast<TRefresh*>(r);
            if (eol == 0 && info != nullptr) {
                refresh->Sinks.push_back(Line(*info, true));
                return;
            }
            TRefresh::Arrived(refresh);
        },
        refresh);
    pa_operation* sources = pa_context_get_source_info_list(
        context,
        [](pa_context*, const pa_source_info* info, int eol, void* r) {
            auto* refresh = static_cast<TRefresh*>(r);
            if (eol == 0 && info != nullptr) {
                // A sink's monitor is no input of its own.
                if (info->monitor_of_sink != PA_INVALID_INDEX)
                    return;
                refresh->Sources.push_back(Line(*info, false));
                return;
            }
            TRefresh::Arrived(refresh);
        },
        refresh);
    for (pa_operation* operation : {server, sinks, sources})
        if (operation != nullptr)
            pa_operation_unref(operation);
}

void PulseMixer::Commit() {
    const std::unique_ptr<TRefresh> done = std::move(refresh_);
    TRefresh& refresh = *done;
    server_ = std::move(refresh.Server);
    lines_ = std::move(refresh.Sinks);
    for (TLine& line : refresh.Sources)
        lines_.push_back(std::move(line));
    for (TLine& line : lines_)
        line.Info.IsDefault =
            line.Info.Name == (line.Info.Output ? server_.DefaultSink : server_.DefaultSource);
    const bool first = loaded_++ == 0;
    pulse_->Signal();
    if (!first)
        QMetaObject::invokeMethod(
            owner_.get(),
            [this] {
                if (onChange_)
                    onChange_();
            },
            Qt::QueuedConnection);
    if (refreshAgain_) {
        refreshAgain_ = false;
        Refresh();
    }
}

PulseMixer::TLine* PulseMixer::Find(const std::string& line) {
    const auto it = std::find_if(lines_.begin(), lines_.end(),
                                 [&](const TLine& l) { return l.Info.Name == line; });
    return it != lines_.end() ? &*it : nullptr;
}

const PulseMixer::TLine* PulseMixer::Find(const std::string& line) const {
    return const_cast<PulseMixer*>(this)->Find(line);
}

void PulseMixer::OnEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
    static_cast<PulseMixer*>(self)->Refresh();
}

} // namespace tarvo
