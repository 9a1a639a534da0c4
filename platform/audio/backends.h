#pragma once
// The pair of volume backends a volume control is built on; the real ones
// by default, fakes in unit tests.

#include <memory>

#include "platform/audio/endpoint.h"
#include "platform/audio/mixer.h"

namespace brev::audio {

struct AudioBackends {
    std::unique_ptr<IEndpoint> endpoint;
    std::unique_ptr<IMixer> mixer;
};

// The sound server's default sink and the default card's mixer. Neither
// touches the system until it is initialised or opened.
AudioBackends CreateSystemAudioBackends();

}  // namespace brev::audio
