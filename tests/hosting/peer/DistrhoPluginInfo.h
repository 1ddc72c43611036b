// What the framework needs to know of the peer plug-ins at compile time. PEER_VARIANT chooses one.
#pragma once

// In an #if an undefined PEER_VARIANT counts as 0 and would pick PEER_GAIN, but PeerPlugin's
// constructor uses the macro in ordinary code and then fails to compile.
#define PEER_GAIN 0
#define PEER_GAIN_UI 1
#define PEER_NOTE_ECHO 2

#define DISTRHO_PLUGIN_BRAND "Kestrin Peers"
#define DISTRHO_PLUGIN_NUM_INPUTS 2
#define DISTRHO_PLUGIN_NUM_OUTPUTS 2
#define DISTRHO_PLUGIN_IS_RT_SAFE 1
#define DISTRHO_PLUGIN_VST3_CATEGORIES "Fx|Tools"

#if PEER_VARIANT == PEER_GAIN
#define DISTRHO_PLUGIN_NAME "PeerGain"
#define DISTRHO_PLUGIN_URI "urn:kestrin:peers:PeerGain"
#elif PEER_VARIANT == PEER_GAIN_UI
#define DISTRHO_PLUGIN_NAME "PeerGainUI"
#define DISTRHO_PLUGIN_URI "urn:kestrin:peers:PeerGainUI"
#define DISTRHO_PLUGIN_HAS_UI 1
#define DISTRHO_PLUGIN_HAS_EMBED_UI 1
#define DISTRHO_PLUGIN_HAS_EXTERNAL_UI 1
#define DISTRHO_UI_DEFAULT_WIDTH 300
#define DISTRHO_UI_DEFAULT_HEIGHT 120
#define DISTRHO_UI_USER_RESIZABLE 1
#elif PEER_VARIANT == PEER_NOTE_ECHO
#define DISTRHO_PLUGIN_NAME "PeerNoteEcho"
#define DISTRHO_PLUGIN_URI "urn:kestrin:peers:PeerNoteEcho"
// With MIDI input the framework's run also takes a list of events, so PeerPlugin overrides a
// different signature for this variant.
#define DISTRHO_PLUGIN_WANT_MIDI_INPUT 1
#define DISTRHO_PLUGIN_WANT_MIDI_OUTPUT 1
#endif
