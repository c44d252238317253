#pragma once

#include "audio/AudioDevices.h"

#include <pulse/pulseaudio.h>

#include <memory>

class QObject;

namespace tarvo {

class PulseConnection;

// The sound server's outputs and inputs as the recorder's mixer 0 and the voice keyer's
// sliders. The lines and their volumes are kept from the server's answers and renewed on
// each change it reports; a volume set here reads back at once.
class PulseMixer final : public Mixer {
public:
    // On the thread that runs the Qt event loop; changes are reported there.
    PulseMixer();
    ~PulseMixer() override;

    bool Present() const override;
    std::vector<TMixerLine> Lines() const override;
    std::optional<int> Volume(const std::string& line) const override;
    bool SetVolume(const std::string& line, int volume) override;
    std::optional<bool> Muted(const std::string& line) const override;
    bool SetMuted(const std::string& line, bool muted) override;
    std::string Details() const override;
    void SetOnChange(std::function<void()> onChange) override;

    struct TLine {
        TMixerLine Info;
        pa_cvolume Volume{};
        bool Muted = false;
    };
    struct TServer {
        std::string Name, Version, DefaultSink, DefaultSource;
    };
    struct TRefresh;

private:
    void Refresh();
    void Commit();
    TLine* Find(const std::string& line);
    const TLine* Find(const std::string& line) const;
    static void OnEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self);

    std::unique_ptr<QObject> owner_; // on the owner's thread: changes are delivered there
    std::function<void()> onChange_;
    // Under the connection's lock.
    std::vector<TLine> lines_;
    TServer server_;
    std::unique_ptr<TRefresh> refresh_; // the reading in flight
    bool refreshAgain_ = false;
    int loaded_ = 0;
    // Last, so that its thread stops before anything it calls back into goes.
    std::unique_ptr<PulseConnection> pulse_;
};

} // namespace tarvo
