/*
 * Pairs the PulseAudio endpoint with the ALSA mixer as the system backends.
 */
#include "platform/audio/backends.h"

namespace brev::audio {

AudioBackends CreateSystemAudioBackends() { return {CreatePulseEndpoint(), CreateAlsaMixer()}; }

}  // namespace brev::audio
