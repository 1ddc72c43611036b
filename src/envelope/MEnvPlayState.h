#pragma once

#include <cstdint>

namespace kestrin {

/// The stages of playback, in the order in which a note passes them.
enum TEnvelopeStage : int32_t {
    esAttack = 1,         ///< Before the decay point.
    esDecay = 3,          ///< After the decay point; from the start when there is none.
    esLooped = 4,         ///< Only as a marker: playback has been round the loop.
    esReleasePending = 5, ///< Released, but playing on to the next arpeggiator break.
    esReleased = 6,
    esFinished = 9
};

/// Indexes the four settings of a note envelope and the factors made from them.
enum TADSRIndex { aiAttack, aiDecay, aiSustain, aiRelease };

/// A cursor that walks an envelope forward in time. It belongs to its caller; many may walk one envelope.
struct TMEnvPlayState {
    TEnvelopeStage Stage = esAttack;
    int Point = 0;                    ///< The point that ends the current segment.
    TEnvelopeStage Marker = esAttack; ///< The last section passed.
    double Fraction = 0;              ///< 0..1 through the current segment.
    double Rate = 0;                  ///< Fraction per time unit; 0 while stopped.
    float StartValue = 0;
    float DeltaValue = 0;
    float LevelOffset = 0; ///< Added to each point in proportion to its level weight.
    float Value = 0;       ///< The envelope's output, less its value offset.
    float LfoOutput = 0;   ///< For an LFO: `Value` times the wave.

    // Only playback uses the rest.
    float SustainOffset = 0;
    bool HoldAtLoopEnd = false;
    bool ArpHeld = false; ///< The output is frozen at `ArpValue`, because it is another voice's turn.
    int ArpPos = -1;      ///< The arpeggiator's position. Breaks are inert until the owner sets these three.
    int ArpTarget = -1;   ///< The position at which this voice sounds.
    int ArpCount = -1;    ///< The number of positions.
    float ArpValue = 0;
    uint32_t LfoPhase = 0;
    float TimeFactors[4] = {1, 1, 0, 1}; ///< By `TADSRIndex`; the sustain entry is a level, not a time.
};

} // namespace kestrin
