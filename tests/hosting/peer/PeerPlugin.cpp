// The peer plug-ins, written on the framework's own plug-in API: a gain, and a note echo that sends every MIDI event it
// receives back out at the same frame.
#include "DistrhoPlugin.hpp"

START_NAMESPACE_DISTRHO

class PeerPlugin : public Plugin {
public:
    // The arguments count parameters, programs and states. The note echo has no parameter, so the
    // gain's methods serve the other two variants.
    PeerPlugin() : Plugin(PEER_VARIANT == PEER_NOTE_ECHO ? 0 : 1, 0, 0) {}

protected:
    const char* getLabel() const override { return DISTRHO_PLUGIN_NAME; }
    const char* getMaker() const override { return DISTRHO_PLUGIN_BRAND; }
    const char* getLicense() const override { return "ISC"; }
    uint32_t getVersion() const override { return d_version(1, 0, 0); }
    // Each variant needs an id of its own, or a host could take one peer for another.
    int64_t getUniqueId() const override {
#if PEER_VARIANT == PEER_GAIN
        return d_cconst('P', 'g', 'a', 'n');
#elif PEER_VARIANT == PEER_GAIN_UI
        return d_cconst('P', 'g', 'a', 'u');
#else
        return d_cconst('P', 'e', 'c', 'o');
#endif
    }

    // The index is ignored here and in the two methods below, since there is at most one
    // parameter.
    void initParameter(uint32_t, Parameter& parameter) override {
        parameter.hints = kParameterIsAutomatable;
        parameter.name = "Gain";
        parameter.symbol = "gain";
        parameter.unit = "x";
        parameter.ranges.def = 1.0f;
        parameter.ranges.min = 0.0f;
        parameter.ranges.max = 2.0f;
    }

    float getParameterValue(uint32_t) const override {
        return fGain;
    }
    void setParameterValue(uint32_t, float value) override {
        fGain = value;
    }

#if DISTRHO_PLUGIN_WANT_MIDI_INPUT
    void run(const float** inputs, float** outputs, uint32_t frames, const MidiEvent* events,
             uint32_t eventCount) override {
        // An event is passed on as it came, frame included. The audio goes through unchanged, as
        // this variant has no gain to apply.
        for (uint32_t i = 0; i < eventCount; ++i) writeMidiEvent(events[i]);
        for (uint32_t c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i];
    }
#else
    void run(const float** inputs, float** outputs, uint32_t frames) override {
        // The 2 must match DISTRHO_PLUGIN_NUM_INPUTS and DISTRHO_PLUGIN_NUM_OUTPUTS. The gain is
        // read as it stands, without smoothing.
        for (uint32_t c = 0; c < 2; ++c)
            for (uint32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * fGain;
    }
#endif

private:
    float fGain = 1.0f;
};

Plugin* createPlugin() {
    // The framework takes ownership of the new plug-in and deletes it.
    return new PeerPlugin();
}

END_NAMESPACE_DISTRHO
